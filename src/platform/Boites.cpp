#include "Boites.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace Plateforme {
namespace {

QWidget *Parent() { return QApplication::activeWindow(); }

class BoitesQt final : public Boites
{
public:
    Reponse Message(Icone icone, const QString &titre, const QString &texte, Boutons boutons) override
    {
        QMessageBox b(Parent());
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
        switch (b.exec()) {
        case QMessageBox::Yes: return Reponse::Oui;
        case QMessageBox::No: return Reponse::Non;
        case QMessageBox::Cancel: return Reponse::Annuler;
        default: return boutons == Boutons::OuiNon ? Reponse::Non : Reponse::Ok;
        }
    }

    std::optional<QString> Saisie(const QString &titre, const QString &invite, const QString &defaut) override
    {
        bool ok = false;
        const QString r = QInputDialog::getText(Parent(), titre, invite, QLineEdit::Normal, defaut, &ok);
        if (!ok)
            return std::nullopt;
        return r;
    }

    QString FichierOuvrir(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre) override
    {
        QFileDialog d(Parent(), titre, dossier, FiltreQt(filtre));
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        if (!nom.isEmpty())
            d.selectFile(nom);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return QString();
        return d.selectedFiles().constFirst();
    }

    QString FichierEnregistrer(const QString &titre, const QString &dossier, const QString &nom, const QString &filtre) override
    {
        QFileDialog d(Parent(), titre, dossier, FiltreQt(filtre));
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        if (!nom.isEmpty())
            d.selectFile(nom);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return QString();
        return d.selectedFiles().constFirst();
    }
};

BoitesQt g_qt;
Boites *g_boites = &g_qt;
}

Boites &boites() { return *g_boites; }

void BoitesInstalle(Boites *b) { g_boites = b ? b : &g_qt; }

QString FiltreQt(const QString &filtre)
{
    const QStringList p = filtre.split(QLatin1Char('|'));
    QStringList r;
    for (int i = 0; i + 1 < p.size(); i += 2) {
        QString motifs = p.at(i + 1);
        motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (motifs.trimmed() == QLatin1String("*.*"))
            motifs = QStringLiteral("*");
        r << p.at(i) + QStringLiteral(" (") + motifs + QLatin1Char(')');
    }
    return r.join(QStringLiteral(";;"));
}
}
