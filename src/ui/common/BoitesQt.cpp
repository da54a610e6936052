// The Qt boxes behind the Boites door: QMessageBox, QInputDialog and QFileDialog, in French.
#include "BoitesQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <algorithm>

using namespace Plateforme;

namespace Fenetres {
namespace {

// While a box is up, the window it stands over; afterwards the window that was active is active
// again (the window manager would otherwise give the activation to whichever window it likes, and
// what the user types next would go astray), and the window that asked is still the one that asks:
// what the box's own loop handled does not change it.
class Dessus
{
public:
    Dessus() : m_active(QApplication::activeWindow()), m_demandeur(Demandeur()), m_fenetre(FenetreDesBoites()) {}
    ~Dessus()
    {
        DemandeurFixe(m_demandeur);
        if (m_active && m_active->isVisible() && !m_active->isMinimized()) {
            m_active->raise();
            m_active->activateWindow();
        }
    }
    Dessus(const Dessus &) = delete;
    Dessus &operator=(const Dessus &) = delete;
    QWidget *Fenetre() const { return m_fenetre; }

private:
    QPointer<QWidget> m_active;
    QPointer<QObject> m_demandeur;
    QPointer<QWidget> m_fenetre;
};

bool EstUneBoite(const QWidget *w)
{
    return qobject_cast<const QMessageBox *>(w) || qobject_cast<const QInputDialog *>(w) ||
           qobject_cast<const QFileDialog *>(w);
}

// Follows whose work runs: the window of the widget that takes a click or a key, or of the timer
// that fires (the main window's tick). Boxes and menus are no window of their own here.
class Suivi final : public QObject
{
public:
    bool eventFilter(QObject *objet, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::Timer:
            break;
        default:
            return false;
        }
        QObject *o = objet;
        while (o && !o->isWidgetType())
            o = o->parent();
        if (!o)
            return false;
        QWidget *fenetre = static_cast<QWidget *>(o)->window();
        // A menu's command is its window's.
        while (fenetre && (fenetre->windowType() == Qt::Popup || fenetre->windowType() == Qt::ToolTip))
            fenetre = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
        if (fenetre && !EstUneBoite(fenetre))
            DemandeurFixe(fenetre);
        return false;
    }
};

// The columns that Qt's file dialogs write in the system's language (sizes, dates, and the type of
// a folder, which Qt's French translation lacks), written in French.
class ColonnesFrancaises final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the displayed text of columns 1 to 3 (size, type, date) is replaced; names, icons and
    // other roles pass through untouched.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *m = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!m || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        // The file model only understands its own indexes, so the proxy's index is translated
        // before asking it anything.
        const QModelIndex s = mapToSource(index);
        const QLocale fr(QLocale::French, QLocale::France);
        switch (index.column()) {
        // A folder keeps the base text. The size is counted in steps of 1024 with one decimal:
        // 1536 bytes give 1536 / 1024, shown as "1,5" and its unit. The singular is written by
        // hand.
        case 1:
            if (m->isDir(s))
                break;
            return m->size(s) == 1 ? QStringLiteral("1 octet")
                                   : fr.formattedDataSize(m->size(s), 1, QLocale::DataSizeTraditionalFormat);
        // Only folders are renamed here, a root such as "/" being told from the rest; a file keeps
        // the type text of the base model.
        case 2:
            if (m->isDir(s))
                return QFileInfo(m->filePath(s)).isRoot() ? QStringLiteral("Lecteur") : QStringLiteral("Dossier");
            break;
        // The guard above leaves only column 3 here, the date of last change.
        default:
            return fr.toString(m->lastModified(s), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString Fichier(QWidget *parent, const QString &titre, const QString &dossier, const QString &nom, const QString &filtre,
                bool ouvrir)
{
    QFileDialog d(parent, titre, dossier, FiltreQt(filtre));
    // Qt's own dialog is required: a native one would ignore the proxy model, and with it the
    // French columns.
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent and deletes it.
    d.setProxyModel(new ColonnesFrancaises(&d));
    d.setAcceptMode(ouvrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening accepts only a file that exists; saving accepts a name that does not exist yet.
    d.setFileMode(ouvrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!nom.isEmpty())
        d.selectFile(nom);
    // A cancelled dialog gives a null string, which is how callers learn that no file was chosen.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

// Each box is a local object run by exec(), so a call returns only when the user has answered. The
// Dessus comes first in each method, so that it is destroyed last.
class QtBoites final : public Boites
{
public:
    Reponse Message(Icone icone, const QString &titre, const QString &texte, Boutons boutons) override
    {
        const Dessus dessus;
        QMessageBox b(dessus.Fenetre());
        b.setWindowTitle(titre);
        b.setText(texte);
        switch (icone) {
        case Icone::Question: b.setIcon(QMessageBox::Question); break;
        case Icone::Information: b.setIcon(QMessageBox::Information); break;
        case Icone::Exclamation: b.setIcon(QMessageBox::Warning); break;
        case Icone::Critique: b.setIcon(QMessageBox::Critical); break;
        case Icone::Aucune: break;
        }
        switch (boutons) {
        case Boutons::Ok: b.setStandardButtons(QMessageBox::Ok); break;
        case Boutons::OuiNon: b.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Boutons::OkAnnuler: b.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Boutons::OuiNonAnnuler:
            b.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        // Yes, No and Cancel are answered by name. What remains is Ok, except for a yes/no
        // question, where any other ending counts as Non so that nothing is agreed to by accident.
        switch (b.exec()) {
        case QMessageBox::Yes: return Reponse::Oui;
        case QMessageBox::No: return Reponse::Non;
        case QMessageBox::Cancel: return Reponse::Annuler;
        default: return boutons == Boutons::OuiNon ? Reponse::Non : Reponse::Ok;
        }
    }

    std::optional<QString> Saisie(const QString &titre, const QString &invite, const QString &defaut) override
    {
        const Dessus dessus;
        QInputDialog d(dessus.Fenetre());
        d.setWindowTitle(titre);
        d.setLabelText(invite);
        d.setTextValue(defaut);
        // A long question is wrapped, as in a message box, instead of widening the box past the screen.
        if (auto *l = d.findChild<QLabel *>()) {
            // The width is set after the wrapping, since wrapping changes the size hint. A hint of
            // 800 pixels is held to 500, one of 200 stays 200.
            l->setWordWrap(true);
            l->setMinimumWidth(std::min(l->sizeHint().width(), 500));
        }
        // Cancelling gives nullopt, while an empty entry that was accepted comes back as an empty
        // string: callers can tell the two apart.
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return d.textValue();
    }

    QString FichierOuvrir(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre) override
    {
        const Dessus dessus;
        // The Dessus lives until Fichier has returned and its dialog is destroyed, so the window
        // is reactivated afterwards; the same holds for saving.
        return Fichier(dessus.Fenetre(), titre, dossier, nom, filtre, true);
    }

    QString FichierEnregistrer(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre) override
    {
        const Dessus dessus;
        return Fichier(dessus.Fenetre(), titre, dossier, nom, filtre, false);
    }
};

}

Boites &BoitesQt()
{
    // Made at the first call and kept until the program ends; callers receive a reference and must
    // not delete it.
    static QtBoites qt;
    return qt;
}

void DemandeursSuivis()
{
    static QPointer<Suivi> suivi;
    if (!suivi && qApp) {
        suivi = new Suivi;
        suivi->setParent(qApp);
        qApp->installEventFilter(suivi);
    }
}

QWidget *FenetreDesBoites()
{
    if (QWidget *w = QApplication::activeWindow())
        return w;
    if (auto *d = qobject_cast<QWidget *>(Demandeur())) {
        QWidget *w = d->window();
        // A minimised window would take its box out of sight with it.
        if (w->isVisible() && !w->isMinimized())
            return w;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::SplashScreen)
            return w;
    return nullptr;
}

// The application object must exist already, since translators are installed on it. Calling again
// is harmless: a translator already loaded is not loaded or installed twice, and one whose file
// was not found is tried again.
void FrancaisInstalle()
{
    // Static because Qt keeps only a pointer to an installed translator and does not own it.
    static QTranslator base, multimedia;
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (base.isEmpty() && base.load(QStringLiteral("qtbase_fr"), dossier))
        QCoreApplication::installTranslator(&base);
    if (multimedia.isEmpty() && multimedia.load(QStringLiteral("qtmultimedia_fr"), dossier))
        QCoreApplication::installTranslator(&multimedia);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// For example "Textes|*.txt;*.log|Tous|*.*" splits into four pieces, taken two by two, and gives
// "Textes (*.txt *.log);;Tous (*)". An empty filter gives an empty string.
QString FiltreQt(const QString &filtre)
{
    const QStringList p = filtre.split(QLatin1Char('|'));
    QStringList r;
    // Needing i + 1 within the list drops a last description that has no pattern.
    for (int i = 0; i + 1 < p.size(); i += 2) {
        QString motifs = p.at(i + 1);
        motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes "*.*" literally and would leave out names without a dot, hence the plain "*".
        if (motifs.trimmed() == QLatin1String("*.*"))
            motifs = QStringLiteral("*");
        r << p.at(i) + QStringLiteral(" (") + motifs + QLatin1Char(')');
    }
    return r.join(QStringLiteral(";;"));
}
}
