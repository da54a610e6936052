// The settings store: two roots, sections, the value-to-text rules and the Run key.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/core/Demarrage.h"
#include "engine/core/Session.h"
#include "Outils.h"
#include "platform/Libelles.h"
#include "platform/Registre.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTest>
#include <optional>

#ifdef KORVANI_ESSAIS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef KORVANI_ESSAIS_WINDOWS
#include <windows.h>
#include <aclapi.h>
#endif

using namespace Plateforme;
using namespace Noyau;
// Lets valeurTexte use QVariant itself as the type of a column.
Q_DECLARE_METATYPE(QVariant)

#ifdef KORVANI_ESSAIS_WINDOWS
namespace {
// Backslashes separate the levels of a key on each platform here; where the store is made of
// files, the last two levels become a folder and a file name.
const QString kTavSoft = QStringLiteral("Software\\TAV Soft\\TAV Soft");
// Where Windows keeps a user's own copy of the key above when it redirects a refused write to the
// machine's part of the registry.
const QString kTavSoftCopie = QStringLiteral("Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\TAV Soft\\TAV Soft");

// A key of the bench refused to this user while this lives, as HKEY_LOCAL_MACHINE is to a user who is
// not elevated: its access list denies everyone the writing of values and the making of sub-keys.
// Wine's server holds a key to its own list, not to its parent's right to make sub-keys (a missing
// key is still made below a refused one), so the key is made first and refused itself.
class CleRefusee
{
public:
    // Works in three steps: open the key and save its access list, build a list that denies
    // writing, put it in place. A failure on the way returns early with m_faite still false, so a
    // test must check faite() before it relies on the refusal.
    CleRefusee(Plateforme::Racine racine, const QString &cle)
    {
        // Both roots are branches of one key of HKEY_CURRENT_USER, named by the environment
        // variable, which must be set by now. For the machine root the path is that name, then
        // \HKLM\, then the key; the real HKEY_LOCAL_MACHINE is not touched.
        const QString chemin = qEnvironmentVariable("KORVANI_REGISTRE") +
                               (racine == Plateforme::Racine::Machine ? QStringLiteral("\\HKLM\\") : QStringLiteral("\\HKCU\\")) +
                               cle;
        // Creates the key or opens it if it exists. KEY_READ includes the right to read the access
        // list, and WRITE_DAC is the right to replace it.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(chemin.utf16()), 0, nullptr, 0, KEY_READ | WRITE_DAC,
                            nullptr, &m_cle, nullptr) != ERROR_SUCCESS ||
            GetSecurityInfo(m_cle, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, &m_ancienne, nullptr,
                            &m_descripteur) != ERROR_SUCCESS)
            return;
        // The well-known group Everyone, which includes the user running the test.
        SID_IDENTIFIER_AUTHORITY monde = SECURITY_WORLD_SID_AUTHORITY;
        PSID tous = nullptr;
        if (!AllocateAndInitializeSid(&monde, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &tous))
            return;
        // Two entries for the same group: one denies two rights, the other grants full access. A
        // denial placed before a grant wins, so only those two rights are lost.
        EXPLICIT_ACCESS_W droits[2] = {};
        droits[0].grfAccessPermissions = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
        droits[0].grfAccessMode = DENY_ACCESS;
        droits[0].grfInheritance = NO_INHERITANCE;
        droits[0].Trustee.TrusteeForm = TRUSTEE_IS_SID;
        droits[0].Trustee.ptstrName = static_cast<LPWSTR>(tous);
        droits[1] = droits[0];
        // Without this grant the new list would allow nothing at all, and the tests could no
        // longer read the key whose unchanged value they check.
        droits[1].grfAccessPermissions = KEY_ALL_ACCESS;
        droits[1].grfAccessMode = GRANT_ACCESS;
        PACL liste = nullptr;
        // PROTECTED cuts the key off from the entries of its parent, so the list holds these two
        // and nothing inherited. m_faite turns true only if both calls succeed.
        m_faite = SetEntriesInAclW(2, droits, nullptr, &liste) == ERROR_SUCCESS &&
                  SetSecurityInfo(m_cle, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, liste, nullptr) == ERROR_SUCCESS;
        // The system has taken its own copy of the list by now. LocalFree accepts null, which is
        // what is left here if the list could not be built.
        LocalFree(liste);
        FreeSid(tous);
    }
    // The list it had, so that the bench's key can be deleted whole.
    ~CleRefusee()
    {
        // Only a list that was replaced is put back; UNPROTECTED lets the parent's entries apply
        // to the key again.
        if (m_faite)
            SetSecurityInfo(m_cle, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, m_ancienne, nullptr);
        // Freed after the list is restored, since m_ancienne points inside this block and has no
        // memory of its own.
        LocalFree(m_descripteur);
        if (m_cle)
            RegCloseKey(m_cle);
    }
    // A copy would restore the list and close the same handle a second time.
    CleRefusee(const CleRefusee &) = delete;
    CleRefusee &operator=(const CleRefusee &) = delete;
    // False if a step of the constructor failed; the key is then not refused.
    bool faite() const { return m_faite; }

private:
    // Opened before the refusal. A handle keeps the rights it was granted at opening, so the
    // destructor can still change the list through it.
    HKEY m_cle = nullptr;
    // Borrowed from m_descripteur: valid as long as that is, and never freed by itself.
    PACL m_ancienne = nullptr;
    PSECURITY_DESCRIPTOR m_descripteur = nullptr;
    bool m_faite = false;
};

// The refusal made, and the system's own: a write past the program's code fails.
#define REFUS_VERIFIE(refus, racine, cle)                                                                                        \
    do {                                                                                                                         \
        QVERIFY((refus).faite());                                                                                                \
        const auto brut_ = MagasinOuvre(racine, cle);                                                                            \
        brut_->setValue(QStringLiteral("essai"), QStringLiteral("x"));                                                           \
        brut_->sync();                                                                                                           \
        QCOMPARE(brut_->status(), QSettings::AccessError);                                                                       \
    } while (false)

// A value placed past the program's code; a null text places nothing.
void Place(Plateforme::Racine racine, const QString &cle, const QString &nom, const QString &texte)
{
    if (!texte.isNull())
        MagasinOuvre(racine, cle)->setValue(nom, texte);
}
// What a key holds past the program's code; null when the value is missing.
QString Brut(Plateforme::Racine racine, const QString &cle, const QString &nom)
{
    // An invalid QVariant means that there is no such value; a stored empty text is valid and
    // comes back as an empty string.
    const QVariant v = MagasinOuvre(racine, cle)->value(nom);
    return v.isValid() ? v.toString() : QString();
}

// The two kinds of machine-wide key and where the user's copy of each lives: the VirtualStore of his
// classes, or HKCU's own Run key, the one Windows starts programs from.
void ClesMachine()
{
    // Called first by the _data methods that use it, so each row begins with the key, the user's
    // copy and the name, in this order, before the columns of its own.
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("copie");
    QTest::addColumn<QString>("nom");
}
}
#endif

// Writes through the program's functions and reads back both through them and through the bare
// store that MagasinOuvre gives, so that an error made alike in writing and reading still shows.
// Each test that touches the store makes its own Banc, whose folders hold the settings. The lock
// and disk cases are built for Unix only, the refused keys for Windows only.
class TestRegistre : public QObject
{
    Q_OBJECT
private slots:
    void sectionNom_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("TAV Soft") << QStringLiteral("TAV Soft") << "TAV Soft";
        // Backslashes and spaces are taken off the front in any mixture; the space inside the name
        // stays.
        QTest::newRow("barres et espaces devant") << QStringLiteral("\\ \\\\  TAV Soft") << "TAV Soft";
        // Nothing is left once the spaces are gone, so the default section is used, as for an
        // empty name.
        QTest::newRow("que des espaces") << QStringLiteral("    ") << "Korvani";
        QTest::newRow("vide") << QString() << "Korvani";
    }
    void sectionNom()
    {
        QFETCH(QString, section);
        QFETCH(QString, attendu);
        QCOMPARE(SectionNom(section), attendu);
        QCOMPARE(SectionNom(), QStringLiteral("Korvani")); // absent
    }

    void deuxRacines()
    {
        Banc banc;
        // The last argument, true, selects the machine's root; without it the user's root is used.
        // The section is written with a leading backslash and read back without it, which must be
        // the same section.
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("/srv/boite/"), QStringLiteral("\\TAV Soft"), true);
        // Stored as a number, read back as the text "60".
        ReglageEcrit(QStringLiteral("Délai de veille"), 60);
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true), QStringLiteral("/srv/boite/"));
        // The same name in the other root is another value.
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft")), QString());
        QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")), QStringLiteral("60"));
        // Where the system keeps them: the files of the program folder and of the user's configuration,
        // or HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
        if (Freedesktop()) {
            // The machine's root is kept in the program's folder and the user's in his
            // configuration folder; in both the section names the file.
            QVERIFY(QFile::exists(banc.programme() + QStringLiteral("TAV Soft/TAV Soft.ini")));
            QVERIFY(QFile::exists(banc.config() + QStringLiteral("/TAV Soft/Korvani.ini")));
        }
        QCOMPARE(MagasinOuvre(Plateforme::Racine::Machine, QStringLiteral("Software\\TAV Soft\\TAV Soft"))->value(QStringLiteral("RépertoireMessagerie")).toString(),
                 QStringLiteral("/srv/boite/"));
        QCOMPARE(MagasinOuvre(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\Korvani"))->value(QStringLiteral("Délai de veille")).toString(),
                 QStringLiteral("60"));
        // The value must be missing from the user's root itself, and not merely unread by
        // ParametreLit.
        QVERIFY(!MagasinOuvre(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\TAV Soft"))->contains(QStringLiteral("RépertoireMessagerie")));
    }

    void textesExacts_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("Oui") << "Oui";
        // An empty text must be kept as such and not turned into something else by the file
        // format.
        QTest::newRow("vide") << "";
        QTest::newRow("tabulation") << "AB\tbob";
        // QSettings reads an unquoted comma in an ini file as the separator of a list, so this
        // text would come back in two parts if it were not quoted.
        QTest::newRow("virgule") << "a, b";
        QTest::newRow("accents") << "Élodie à l'école";
        // Quotes, semicolon and equals sign all have a meaning in an ini file and must come back
        // as plain characters.
        QTest::newRow("guillemets") << "\"x\" ; y = z";
    }
    void textesExacts()
    {
        QFETCH(QString, texte);
        Banc banc;
        // Written under the full key and read with ReglageLit, which shows that the short form
        // leads to this same key.
        QVERIFY(Plateforme::RegistreEcrit(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\Korvani"), QStringLiteral("v"), texte));
        QCOMPARE(ReglageLit(QStringLiteral("v")), texte);
    }

    void valeurNonTexte()
    {
        Banc banc;
        // The bare store is used below instead of ReglageEcrit, so the folder is made beforehand.
        QDir().mkpath(banc.config() + QStringLiteral("/TAV Soft"));
        {
            // The block lets go of this store before the same section is read again.
            const auto s = MagasinOuvre(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\TAV Soft\\Korvani"));
            // A list and a QSize are two values that have no plain text form, such as another
            // program or a hand-edited file could leave behind.
            s->setValue(QStringLiteral("liste"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
            s->setValue(QStringLiteral("nombre"), QVariant::fromValue(QSize(3, 4)));
        }
        QCOMPARE(ReglageLit(QStringLiteral("liste")), Plateforme::TexteValeurNonTexte);
        QCOMPARE(ReglageLit(QStringLiteral("nombre")), Plateforme::TexteValeurNonTexte);
        // The replacement text does not begin with a number, so a setting read as an integer
        // becomes 0.
        QCOMPARE(EntierTete(ReglageLit(QStringLiteral("nombre"))), 0);
        // A missing value gives an empty string and not the replacement text, so the two cases can
        // be told apart.
        QCOMPARE(ReglageLit(QStringLiteral("absente")), QString());
    }

    void valeurTexte_data()
    {
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<QString>("attendu");
        // True is written as -1, not 1; code that reads the text back must not compare it with
        // "1".
        QTest::newRow("vrai") << QVariant(true) << "-1";
        QTest::newRow("faux") << QVariant(false) << "0";
        QTest::newRow("entier") << QVariant(1500) << "1500";
        // Day, month and year with two-digit fields, then hours and minutes; seconds are not
        // written.
        QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4))) << "02.01.2026 03:04";
        // Spaces at both ends are part of the value and are not trimmed.
        QTest::newRow("texte") << QVariant(QStringLiteral(" x ")) << " x ";
        QTest::newRow("vide") << QVariant() << "";
    }
    void valeurTexte()
    {
        QFETCH(QVariant, valeur);
        QFETCH(QString, attendu);
        QCOMPARE(ValeurTexte(valeur), attendu);
    }

    void nomVide()
    {
        Banc banc;
        // The unnamed value (a user without logon name) is a value like the others.
        ParametreEcrit(QString(), QStringLiteral("1.1.2026"), QString(), true);
        QCOMPARE(ParametreLit(QString(), QString(), true), QStringLiteral("1.1.2026"));
        // The unnamed value must not serve as the answer for a name that is missing.
        QCOMPARE(ParametreLit(QStringLiteral("autre"), QString(), true), QString());
    }

    void cleDemarrage()
    {
        Banc banc;
        // The space in the folder is deliberate: in a desktop entry such a path has to be quoted,
        // or it would be cut into two words.
        const QString prog = QStringLiteral("/opt/mon dossier/Korvani");
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), QString());
        Plateforme::RegistreEcrit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"), prog);
        const QString desktop = banc.config() + QStringLiteral("/autostart/Korvani.desktop");
        // Reading gives the bare path back, without the quotes that the Exec line of the entry
        // needs.
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), prog);
        // The autostart entry, or the Run key's value itself.
        if (Freedesktop()) {
            QVERIFY(QFile::exists(desktop));
            const QByteArray contenu = Banc::Lit(desktop);
            QVERIFY(contenu.contains("[Desktop Entry]"));
            QVERIFY(contenu.contains("Type=Application"));
            QVERIFY(contenu.contains("Exec=\"/opt/mon dossier/Korvani\""));
        } else {
            // Elsewhere than on a freedesktop system the value is stored as it is, without quotes.
            QCOMPARE(MagasinOuvre(Plateforme::Racine::Machine, Plateforme::CleDemarrage)->value(QStringLiteral("Korvani")).toString(), prog);
        }
        Plateforme::RegistreDetruit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani"));
        QVERIFY(!QFile::exists(desktop));
        // The absence is checked in the bare store too, since a reading through RegistreLit gives
        // the same empty text for a missing value and an empty one.
        if (!Freedesktop())
            QVERIFY(!MagasinOuvre(Plateforme::Racine::Machine, Plateforme::CleDemarrage)->contains(QStringLiteral("Korvani")));
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")), QString());
    }

    void detruit()
    {
        Banc banc;
        // The first value goes to the user's root and the second to the machine's, both in the
        // default section Korvani; the third lies in another section of the machine's root.
        ReglageEcrit(QStringLiteral("F_Main"), QStringLiteral("10\t20"));
        ParametreEcrit(QStringLiteral("Utilisateur 1"), QStringLiteral("AB\tbob"), QString(), true);
        ParametreEcrit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("/x/"), QStringLiteral("TAV Soft"), true);
        // Here the name is that of a sub-key and not of a value: the whole section Korvani goes,
        // with everything in it, once in each root.
        for (Plateforme::Racine r : {Plateforme::Racine::Utilisateur, Plateforme::Racine::Machine})
            Plateforme::RegistreDetruit(r, QStringLiteral("Software\\TAV Soft"), QStringLiteral("Korvani"));
        QCOMPARE(ReglageLit(QStringLiteral("F_Main")), QString());
        QCOMPARE(ParametreLit(QStringLiteral("Utilisateur 1"), QString(), true), QString());
        // Other sections stay.
        QCOMPARE(ParametreLit(QStringLiteral("RépertoireMessagerie"), QStringLiteral("TAV Soft"), true), QStringLiteral("/x/"));
    }

#ifdef KORVANI_ESSAIS_UNIX
    // Another copy holds the settings' lock and never lets go: the write gives up after its wait,
    // says so, and the file keeps its value.
    void verrouTenu()
    {
        if (!EnfantGarde(30))
            return;
        Banc banc;
        QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("avant")));
        const QString ini = banc.config() + QStringLiteral("/TAV Soft/Korvani.ini");
        const QByteArray avant = Banc::Lit(ini);
        // QSettings guards an ini file with a lock of this name beside it, so holding it here
        // looks to the write like another copy of the program.
        QLockFile autre(ini + QStringLiteral(".lock"));
        QVERIFY(autre.tryLock(0));
        QVERIFY(!ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("après")));
        // The bytes are compared, not just the value: a refused write must leave the file exactly
        // as it was.
        QCOMPARE(Banc::Lit(ini), avant);
        autre.unlock();
        // The same write succeeds once the lock is released, so the lock alone made it fail.
        QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("après")));
        QCOMPARE(ParametreLit(QStringLiteral("Nom")), QStringLiteral("après"));
    }
#endif

#ifdef KORVANI_ESSAIS_UNIX
    // A lock left by a copy that was killed: taken over; on a full disk, where Qt cannot take it over
    // and would wait for ever, the write fails after its wait and the old file stays whole.
    void verrouAbandonne_data()
    {
        QTest::addColumn<bool>("plein");
        QTest::newRow("place libre") << false;
        QTest::newRow("disque plein") << true;
    }
    void verrouAbandonne()
    {
        if (!EnfantGarde(60))
            return;
        QFETCH(bool, plein);
        Banc banc;
        const QString dossier = banc.config() + QStringLiteral("/TAV Soft");
        // Set up before the first write, so that the settings file is created on this small disk
        // and not underneath it.
        DisquePlein disque(DisquePlein::Genre::Tmpfs, dossier);
        if (plein && !disque.possible())
            QSKIP("no tmpfs can be mounted here");
        QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("avant")));
        const QString ini = dossier + QStringLiteral("/Korvani.ini");
        const QByteArray avant = Banc::Lit(ini);
        // The lock is taken in a child process because it must belong to a process that no longer
        // exists. Leaving by _exit runs no destructors, so the lock file stays behind.
        const pid_t tueur = ::fork();
        if (tueur == 0) {
            QLockFile l(ini + QStringLiteral(".lock"));
            ::_exit(l.tryLock(0) ? 0 : 1); // gone without giving it back
        }
        int etat = 0;
        // The child has to be waited for: until then it remains as a zombie whose number still
        // counts as a living process, and the lock would not look abandoned.
        QCOMPARE(::waitpid(tueur, &etat, 0), tueur);
        QVERIFY(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
        // Makes sure that there is an abandoned lock; without it the rest would pass for nothing.
        QVERIFY(QFile::exists(ini + QStringLiteral(".lock")));
        // The disk is filled only now, since the first write and the child's lock file both needed
        // room.
        if (plein)
            disque.Active();
        // With room the lock is taken over and the write succeeds; on the full disk false is
        // expected.
        QCOMPARE(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("après")), !plein);
        disque.Desactive();
        if (plein) {
            // The old content is intact, and with room again the same write goes through in spite
            // of the abandoned lock.
            QCOMPARE(Banc::Lit(ini), avant);
            QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QStringLiteral("après")));
        }
        QCOMPARE(ParametreLit(QStringLiteral("Nom")), QStringLiteral("après"));
        QVERIFY(!QFile::exists(ini + QStringLiteral(".lock")));
        // Hidden files are listed too, so a temporary file or a lock left by the failed write
        // would be seen.
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"Korvani.ini"});
    }
#endif

#ifdef KORVANI_ESSAIS_UNIX
    // Under the file-size limit the file is not cut short: the write fails and the old file stays.
    void limiteDeTaille()
    {
        if (!EnfantGarde(30))
            return;
        Banc banc;
        // 64 characters here and 80 in the second write, so the new file would be 16 characters
        // longer than the one it replaces.
        QVERIFY(ParametreEcrit(QStringLiteral("Nom"), QString(64, QLatin1Char('a'))));
        const QString ini = banc.config() + QStringLiteral("/TAV Soft/Korvani.ini");
        const QByteArray avant = Banc::Lit(ini);
        DisquePlein limite(DisquePlein::Genre::Limite, QString());
        limite.Active();
        // The result is set aside and the limit lifted before it is checked: a failing QVERIFY
        // returns at once, and the limit should not weigh on what the test itself writes.
        const bool ecrit = ParametreEcrit(QStringLiteral("Nom"), QString(80, QLatin1Char('b')));
        limite.Desactive();
        QVERIFY(!ecrit);
        QCOMPARE(Banc::Lit(ini), avant);
        QCOMPARE(QDir(QFileInfo(ini).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Korvani.ini"});
    }
#endif

#ifdef KORVANI_ESSAIS_WINDOWS
    // Read: the user's copy first, then the machine's, as Windows reads a virtualized key; a Run value
    // under VirtualStore starts nothing, so it is not read.
    void machineLue_data()
    {
        ClesMachine();
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("utilisateur");
        QTest::addColumn<QString>("attendu");
        // Two different texts, so the answer tells which of the two places it was read from.
        const QString m = QStringLiteral("\\\\serveur\\boite\\");
        const QString u = QStringLiteral("C:\\boite\\");
        const QString run = Plateforme::CleDemarrage;
        const QString r = QStringLiteral("Korvani");
        const QString nom = QStringLiteral("RépertoireMessagerie");
        QTest::newRow("seulement HKLM") << kTavSoft << kTavSoftCopie << nom << m << QString() << m;
        QTest::newRow("seulement la copie") << kTavSoft << kTavSoftCopie << nom << QString() << u << u;
        // With both present the user's copy hides the machine's value.
        QTest::newRow("les deux : la copie") << kTavSoft << kTavSoftCopie << nom << m << u << u;
        QTest::newRow("ni l'un ni l'autre") << kTavSoft << kTavSoftCopie << nom << QString() << QString() << QString();
        // For the Run key both columns hold the same path; only the root tells the machine's value
        // from the user's.
        QTest::newRow("Run de HKLM") << run << run << r << m << QString() << m;
        QTest::newRow("Run de HKCU") << run << run << r << QString() << u << u;
        QTest::newRow("Run des deux : HKCU") << run << run << r << m << u << u;
        QTest::newRow("Run sous VirtualStore : rien")
            << run
            << QStringLiteral("Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run") << r
            << QString() << u << QString();
    }
    void machineLue()
    {
        QFETCH(QString, cle);
        QFETCH(QString, copie);
        QFETCH(QString, nom);
        QFETCH(QString, machine);
        QFETCH(QString, utilisateur);
        QFETCH(QString, attendu);
        Banc banc;
        // Written past the program's code, so that this test of reading does not depend on its
        // writing. A null text leaves the value missing.
        Place(Plateforme::Racine::Machine, cle, nom, machine);
        Place(Plateforme::Racine::Utilisateur, copie, nom, utilisateur);
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, cle, nom), attendu);
    }

    // Write: HKLM where the user may; where it is refused, his copy, and the write says it is kept. A
    // write to HKLM removes the copy, which would hide the new value (and, for the Run key, start the
    // program twice).
    void machineEcrite_data()
    {
        ClesMachine();
        QTest::addColumn<bool>("refusee");
        QTest::addColumn<QString>("machineAvant");
        QTest::addColumn<QString>("copieAvant");
        const QString run = Plateforme::CleDemarrage;
        const QString r = QStringLiteral("Korvani");
        const QString nom = QStringLiteral("RépertoireMessagerie");
        const QString vieux = QStringLiteral("ancien");
        QTest::newRow("permise") << kTavSoft << kTavSoftCopie << nom << false << QString() << QString();
        // The old copy must go: reading prefers it, so it would still answer "ancien" after a
        // successful write to the machine's key.
        QTest::newRow("permise, la copie retirée") << kTavSoft << kTavSoftCopie << nom << false << vieux << vieux;
        QTest::newRow("refusée : la copie") << kTavSoft << kTavSoftCopie << nom << true << QString() << QString();
        // The machine's value cannot be changed and stays "ancien", while the new text goes to the
        // copy, which reading finds first.
        QTest::newRow("refusée, HKLM gardé") << kTavSoft << kTavSoftCopie << nom << true << vieux << QString();
        QTest::newRow("refusée, la copie remplacée") << kTavSoft << kTavSoftCopie << nom << true << QString() << vieux;
        QTest::newRow("Run permise") << run << run << r << false << QString() << QString();
        QTest::newRow("Run permise, HKCU retiré") << run << run << r << false << QString() << vieux;
        QTest::newRow("Run refusée : HKCU") << run << run << r << true << QString() << QString();
    }
    void machineEcrite()
    {
        QFETCH(QString, cle);
        QFETCH(QString, copie);
        QFETCH(QString, nom);
        QFETCH(bool, refusee);
        QFETCH(QString, machineAvant);
        QFETCH(QString, copieAvant);
        Banc banc;
        // The earlier values are placed before the key is refused, as this same user could not
        // write them afterwards.
        Place(Plateforme::Racine::Machine, cle, nom, machineAvant);
        Place(Plateforme::Racine::Utilisateur, copie, nom, copieAvant);
        // Declared after the bench and so destroyed before it: the old access list is back in
        // place before the bench goes. It stays empty in the rows where writing is allowed.
        std::optional<CleRefusee> refus;
        if (refusee) {
            refus.emplace(Plateforme::Racine::Machine, cle);
            REFUS_VERIFIE(*refus, Plateforme::Racine::Machine, cle);
        }
        const QString texte = QStringLiteral("\\\\poste\\Boîte à lettres\\");
        // True is expected in the refused rows too, since the text is kept in the user's copy.
        QVERIFY(Plateforme::RegistreEcrit(Plateforme::Racine::Machine, cle, nom, texte));
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, cle, nom), texte);
        // Exactly one place holds the new text. If refused, the machine keeps what it had and the
        // copy gets the text; if allowed, the machine gets the text and the copy is gone.
        QCOMPARE(Brut(Plateforme::Racine::Machine, cle, nom), refusee ? machineAvant : texte);
        QCOMPARE(Brut(Plateforme::Racine::Utilisateur, copie, nom), refusee ? texte : QString());
    }

    // Refused in HKLM and in the user's copy too: the write says that nothing was kept.
    void machineNullePart_data()
    {
        ClesMachine();
        QTest::newRow("TAV Soft") << kTavSoft << kTavSoftCopie << QStringLiteral("RépertoireMessagerie");
        QTest::newRow("Run") << Plateforme::CleDemarrage << Plateforme::CleDemarrage << QStringLiteral("Korvani");
    }
    void machineNullePart()
    {
        QFETCH(QString, cle);
        QFETCH(QString, copie);
        QFETCH(QString, nom);
        Banc banc;
        const CleRefusee machine(Plateforme::Racine::Machine, cle);
        REFUS_VERIFIE(machine, Plateforme::Racine::Machine, cle);
        // Now the fallback is refused as well. For the Run key it is the same path as the
        // machine's, but in the other root, so it is another key.
        const CleRefusee utilisateur(Plateforme::Racine::Utilisateur, copie);
        REFUS_VERIFIE(utilisateur, Plateforme::Racine::Utilisateur, copie);
        QVERIFY(!Plateforme::RegistreEcrit(Plateforme::Racine::Machine, cle, nom, QStringLiteral("C:\\boite\\")));
        // No value existed beforehand, so anything read here would have been left by the failed
        // write.
        QCOMPARE(Plateforme::RegistreLit(Plateforme::Racine::Machine, cle, nom), QString());
    }

    // Delete: both, as far as the user may; a key refused keeps the machine's value. The uninstall
    // deletes the program's section, a sub-key of "Software\TAV Soft", the same way.
    void machineDetruite_data()
    {
        ClesMachine();
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<bool>("refusee");
        const QString run = Plateforme::CleDemarrage;
        const QString r = QStringLiteral("Korvani");
        const QString section = QStringLiteral("Software\\TAV Soft");
        const QString sectionCopie = QStringLiteral("Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\TAV Soft");
        // QSettings takes the slash as a step down: this is the value "Utilisateur 1" in the
        // sub-key Korvani of the section's key.
        const QString u1 = QStringLiteral("Korvani/Utilisateur 1");
        QTest::newRow("valeur") << kTavSoft << kTavSoftCopie << QStringLiteral("RépertoireMiseAJour")
                                << QStringLiteral("RépertoireMiseAJour") << false;
        QTest::newRow("valeur, HKLM refusé") << kTavSoft << kTavSoftCopie << QStringLiteral("RépertoireMiseAJour")
                                             << QStringLiteral("RépertoireMiseAJour") << true;
        // What is deleted and what is looked at differ here: the name is the sub-key Korvani, and
        // the value inside it shows whether the whole sub-key went.
        QTest::newRow("section du programme") << section << sectionCopie << r << u1 << false;
        QTest::newRow("section, HKLM refusé") << section << sectionCopie << r << u1 << true;
        QTest::newRow("Run") << run << run << r << r << false;
        QTest::newRow("Run, HKLM refusé") << run << run << r << r << true;
    }
    void machineDetruite()
    {
        QFETCH(QString, cle);
        QFETCH(QString, copie);
        QFETCH(QString, nom);
        QFETCH(QString, valeur);
        QFETCH(bool, refusee);
        Banc banc;
        // Both places are filled in each row, so that each deletion can be seen by itself.
        Place(Plateforme::Racine::Machine, cle, valeur, QStringLiteral("machine"));
        Place(Plateforme::Racine::Utilisateur, copie, valeur, QStringLiteral("copie"));
        std::optional<CleRefusee> refus;
        if (refusee) {
            refus.emplace(Plateforme::Racine::Machine, cle);
            REFUS_VERIFIE(*refus, Plateforme::Racine::Machine, cle);
        }
        Plateforme::RegistreDetruit(Plateforme::Racine::Machine, cle, nom);
        // The copy is gone in every row, even where the machine's key is refused: one failure must
        // not prevent the other deletion.
        QCOMPARE(Brut(Plateforme::Racine::Utilisateur, copie, valeur), QString());
        QCOMPARE(Brut(Plateforme::Racine::Machine, cle, valeur), refusee ? QStringLiteral("machine") : QString());
    }

    // The first start of a user who may not write HKLM: his record on this machine and his start with
    // the session are kept, so the next start neither asks again nor records him twice.
    void premierDemarrageRefuse()
    {
        Banc banc;
        const QString korvani = QStringLiteral("Software\\TAV Soft\\Korvani");
        // The two keys that a first start writes to are refused, the program's section for the
        // user's record and the Run key for the start with the session.
        const CleRefusee fiche(Plateforme::Racine::Machine, korvani);
        REFUS_VERIFIE(fiche, Plateforme::Racine::Machine, korvani);
        const CleRefusee demarrage(Plateforme::Racine::Machine, Plateforme::CleDemarrage);
        REFUS_VERIFIE(demarrage, Plateforme::Racine::Machine, Plateforme::CleDemarrage);
        Session.Initiales = QStringLiteral("AB");
        // The second pass plays the next start. An answer is prepared for the first pass only, and
        // the count of boxes seen must still be 1 after the second.
        for (int fois = 0; fois < 2; ++fois) {
            UtilisateurEnregistre();
            if (fois == 0)
                banc.boites.Repond(Reponse::Oui);
            DemarrageAutomatique();
            QCOMPARE(banc.boites.vues.size(), 1);
        }
        QCOMPARE(banc.boites.vues.at(0).texte, LibelleSysteme(Libelle::DemarrageQuestion));
        QCOMPARE(ParametreLit(QStringLiteral("alice"), QString(), true), QStringLiteral("24.12.1997"));
        // Initials, a tab, then the logon name.
        QCOMPARE(ParametreLit(QStringLiteral("Utilisateur 1"), QString(), true), QStringLiteral("AB\talice"));
        // A second entry would mean that the next start did not find the first one and recorded
        // the user again.
        QCOMPARE(ParametreLit(QStringLiteral("Utilisateur 2"), QString(), true), QString());
        QVERIFY(
            !Plateforme::RegistreLit(Plateforme::Racine::Machine, Plateforme::CleDemarrage, QStringLiteral("Korvani")).isEmpty());
        // Nothing reached the machine's keys, so the values read above come from the user's
        // copies.
        QVERIFY(MagasinOuvre(Plateforme::Racine::Machine, korvani)->allKeys().isEmpty());
        QVERIFY(!MagasinOuvre(Plateforme::Racine::Machine, Plateforme::CleDemarrage)->contains(QStringLiteral("Korvani")));
        BANC_BOITES_VERIFIE(banc);
    }
#endif

    void cheminsContenus()
    {
        // The key climbs with "..", which as a plain file path would leave the configuration
        // folder. The separator added to the expected prefix matters: without it a neighbouring
        // folder whose name merely begins the same way would pass.
        Banc banc;
        // A key path never leads out of its root.
        QVERIFY(Plateforme::FichierCle(Plateforme::Racine::Utilisateur, QStringLiteral("Software\\..\\..\\etc\\x"))
                    .startsWith(banc.config() + QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(TestRegistre)
#include "tst_registre.moc"
