// The parameters as stored and read back, the delay in words, the status report and its alignment,
// and the entry of a suggested function: the rules of the administration dialogs without a window.
#include "Banc.h"
#include "engine/admin/Parametres.h"
#include "engine/admin/Statut.h"
#include "engine/admin/Suggestions.h"
#include "engine/common/Reglages.h"
#include "engine/core/Demarrage.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Utilisateurs.h"

#include <QDir>
#include <QTest>

using namespace Noyau;
using namespace Plateforme;


// These tests check the rules behind the administration dialogs by calling the engine functions
// directly and comparing their results. Where a slot has a partner ending in `_data`, Qt Test runs
// it once per row and QFETCH reads the columns by name. The engine keeps its state in globals such
// as Session, CompteurVeille, EtatMessagerie and TableSuggestions, so a test that depends on one
// sets it, or loads it, before the call under test. Tests that need folders or stored settings
// declare a Banc first and take their paths from it.
class TestParametres : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows sit on the edges of the rule: below 60 only seconds are written, an exact number of
    // minutes drops the seconds, and there is no unit above the minute, so 3600 gives "60 min."
    // and not an hour. 610 splits as 10 × 60 + 10.
    void delaiEnMots_data()
    {
        QTest::addColumn<int>("secondes");
        QTest::addColumn<QString>("mots");
        QTest::newRow("10") << 10 << "10 sec.";
        QTest::newRow("50") << 50 << "50 sec.";
        QTest::newRow("60") << 60 << "1 min.";
        QTest::newRow("90") << 90 << "1 min. 30 sec.";
        QTest::newRow("610") << 610 << "10 min. 10 sec.";
        QTest::newRow("3600") << 3600 << "60 min.";
    }
    void delaiEnMots()
    {
        QFETCH(int, secondes);
        QFETCH(QString, mots);
        QCOMPARE(DelaiEnMots(secondes), mots);
    }

    // Stored as the settings table says, then read back by the start-up's own reading.
    void enregistreEtRelu_data()
    {
        QTest::addColumn<int>("delai");
        QTest::addColumn<int>("facteur");
        QTest::addColumn<bool>("oui");
        QTest::addColumn<int>("ordre");
        // The two rows put the yes/no settings through both values and give the numbers different
        // values each time, so a setting that is not written cannot pass on a leftover.
        QTest::newRow("tout à oui") << 90 << 175 << true << 2;
        QTest::newRow("tout à non") << 3600 << 100 << false << 0;
    }
    void enregistreEtRelu()
    {
        QFETCH(int, delai);
        QFETCH(int, facteur);
        QFETCH(bool, oui);
        QFETCH(int, ordre);
        Banc b;
        TParametres p;
        // The columns are int but the fields are qint16; the largest value used, 3600, fits
        // without loss.
        p.DelaiVeille = qint16(delai);
        p.FacteurImpression = qint16(facteur);
        p.AfficherNouveau = oui;
        p.BeepNouveau = oui;
        p.OrdreAffichage = qint16(ordre);
        p.MessageExecution = oui;
        // 99 is a value neither row leads to (90 / 10 = 9 and 3600 / 10 = 360), so the check below
        // passes only if saving really resets the counter.
        CompteurVeille = 99;
        ParametresEnregistre(p);
        // The next poll counts from now, in ticks of ten seconds.
        QCOMPARE(CompteurVeille, delai / 10);
        // Yes/no settings are stored as these French words, not as 0 and 1; the numbers are stored
        // as plain decimal text.
        const QString o = oui ? QStringLiteral("Oui") : QStringLiteral("Non");
        QCOMPARE(ReglageLit(QStringLiteral("Délai de veille")), QString::number(delai));
        QCOMPARE(ReglageLit(QStringLiteral("FacteurImpression")), QString::number(facteur));
        QCOMPARE(ReglageLit(QStringLiteral("Afficher nouveau message")), o);
        QCOMPARE(ReglageLit(QStringLiteral("Beep nouveau message")), o);
        QCOMPARE(ReglageLit(QStringLiteral("Ordre affichage")), QString::number(ordre));
        QCOMPARE(ReglageLit(QStringLiteral("MessageExécution")), o);
        // Saving also updates the running session at once, before anything is read back.
        QCOMPARE(Session.DelaiVeille, qint16(delai));

        // Emptying the session first makes the reload prove something: otherwise the values left
        // by the save would satisfy the comparisons even if ReglagesCharge read nothing.
        Session = TSession();
        ReglagesCharge();
        const TParametres lu = ParametresSession();
        QCOMPARE(lu.DelaiVeille, p.DelaiVeille);
        QCOMPARE(lu.FacteurImpression, p.FacteurImpression);
        QCOMPARE(lu.AfficherNouveau, oui);
        QCOMPARE(lu.BeepNouveau, oui);
        QCOMPARE(lu.OrdreAffichage, p.OrdreAffichage);
        QCOMPARE(lu.MessageExecution, oui);
    }

    void rapport_data()
    {
        QTest::addColumn<StatutMessagerie>("statut");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("mot");
        QTest::newRow("désactivée") << StatutMessagerie::Desactivee << false << "Désactivée";
        QTest::newRow("opérationnelle") << StatutMessagerie::Operationnelle << false << "Opérationnelle";
        QTest::newRow("locale") << StatutMessagerie::Locale << true << "Local (réseau déconnecté)";
        QTest::newRow("pas encore connu") << StatutMessagerie::Inconnu << false << "Inconnu";
    }
    void rapport()
    {
        QFETCH(StatutMessagerie, statut);
        QFETCH(bool, local);
        QFETCH(QString, mot);
        Banc b;
        // Two user lines, which is where the 2 on the last line of the expected report comes from.
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});
        UtilisateursCharge();
        // The folder in use is set apart from the status word: it alone decides the path on the
        // "Dossier utilisé" line and which of the two folder codes goes with it.
        EtatMessagerie.DossierUtilise = local ? b.programme() : b.messagerie();
        const QVector<LigneListe> l = StatutLignes(statut);
        // Each line pairs its text with a code for what it opens, 0 meaning nothing. The rule of
        // 34 equals signs has the length of the title above it, so a change to the title must
        // change that number too.
        const QVector<LigneListe> attendu = {
            {QStringLiteral("STATUT ACTUEL DU PROGRAMME Korvani"), 0},
            {QString(34, QLatin1Char('=')), 0},
            {QStringLiteral("Statut de la messagerie : ") + mot, 0},
            {QString(), 0},
            {QStringLiteral("Dossier messagerie      : ") + b.messagerie(), kOuvreMessagerie},
            {QStringLiteral("Dossier local           : ") + b.programme(), kOuvreProgramme},
            {QStringLiteral("Dossier utilisé         : ") + (local ? b.programme() : b.messagerie()),
             local ? kOuvreProgramme : kOuvreMessagerie},
            {QString(), 0},
            {QStringLiteral("Nombre d'utilisateurs   : 2"), kListeUtilisateurs},
        };
        QCOMPARE(l, attendu);
        // The values start in column 27 of the fixed-width font.
        for (int i : {2, 4, 5, 6, 8})
            QCOMPARE(l.at(i).Texte.indexOf(QStringLiteral(": ")), 24);
    }

    void dossiersOuverts()
    {
        Banc b;
        b.MessagerieCree();
        Session.Initiales = QStringLiteral("AL");
        // The mailbox code leads to the user's own subfolder, the mailbox path followed by the
        // initials, while the program code gives the program folder unchanged.
        QCOMPARE(StatutDossier(kOuvreMessagerie), b.messagerie() + QStringLiteral("AL"));
        QCOMPARE(StatutDossier(kOuvreProgramme), b.programme());
        // Codes that do not stand for a folder give an empty string, the user list included, so a
        // caller has to test for empty before opening anything.
        QCOMPARE(StatutDossier(0), QString());
        QCOMPARE(StatutDossier(kListeUtilisateurs), QString());
        // A dash as the mailbox folder means there is no mailbox; the initials are still set, yet
        // no path may be built from them.
        Session.DossierMessagerie = QStringLiteral("-");
        QCOMPARE(StatutDossier(kOuvreMessagerie), QString());
    }

    void utilisateurs()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AB\tAnne Blanc\t-1\t"), QStringLiteral("U=CDUPONT\tClaire Dupont\t-1\tcd@ici.fr"),
                          QStringLiteral("U=EF\tÉric Fort\t0\t   ")});
        UtilisateursCharge();
        // The code takes five characters at most and the name starts at index 11: "AB" is followed
        // by nine blanks, and "CDUPONT" is cut to "CDUPO" and followed by six. The address is
        // added in brackets only when it holds something, so the blanks in the third user's last
        // field leave no empty brackets.
        QCOMPARE(UtilisateursLignes(), QStringList({QStringLiteral("AB") + QString(9, QLatin1Char(' ')) + QStringLiteral("Anne Blanc"),
                                                    QStringLiteral("CDUPO      Claire Dupont (cd@ici.fr)"),
                                                    QStringLiteral("EF         Éric Fort")}));
    }

    void texteAligne_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QString>("resultat");
        // The sign of the width picks the side and its size the number of characters; 0 returns
        // the text untouched, blanks included.
        QTest::newRow("zéro") << "  ab  " << 0 << "  ab  ";
        QTest::newRow("complété à droite") << "AB" << 5 << "AB   ";
        QTest::newRow("blancs de droite ôtés") << "AB      " << 5 << "AB   ";
        QTest::newRow("blancs de gauche gardés") << " AB" << 5 << " AB  ";
        QTest::newRow("coupé") << "ABCDEFG" << 5 << "ABCDE";
        // A number that does not fit is replaced by a full width of #, since cut digits would read
        // as another number. Ordinary text is simply cut, and a decimal comma still counts as part
        // of a number.
        QTest::newRow("nombre trop long") << "1234567" << 5 << "#####";
        QTest::newRow("décimal trop long") << "12,5678" << 5 << "#####";
        QTest::newRow("à droite") << "42" << -5 << "   42";
        // The blanks on the padded side go before the length is measured: "    42" has six
        // characters, and without that step it would be too long for 5 and come out as #####.
        QTest::newRow("à droite, blancs de gauche ôtés") << "    42" << -5 << "   42";
        // Aligning to the right changes the padding only; a text too long still keeps its
        // beginning, "ABC" and not "EFG".
        QTest::newRow("à droite, coupé") << "ABCDEFG" << -3 << "ABC";
        QTest::newRow("à droite, nombre trop long") << "123456" << -3 << "###";
    }
    void texteAligne()
    {
        QFETCH(QString, texte);
        QFETCH(int, largeur);
        QFETCH(QString, resultat);
        QCOMPARE(TexteAligne(texte, qint16(largeur)), resultat);
    }

    void raisons_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("programme");
        QTest::addColumn<int>("frequence");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("delai");
        QTest::addColumn<QString>("raisons");
        // The rows are built before the test creates its Banc, so the path of a real file is not
        // known yet; this marker is replaced by it in the test.
        const QString p = QStringLiteral("%PROGRAMME%");
        QTest::newRow("rien à redire") << "Sauvegarde" << p << 2 << "" << "" << "";
        // A program that begins with a quotation mark is a message, so no file has to exist for
        // it.
        QTest::newRow("un message") << "Rappel" << "\"Pensez au café" << 0 << "" << "" << "";
        QTest::newRow("sans description") << "   " << p << 2 << "" << "" << "Description obligatoire. ";
        QTest::newRow("fichier absent") << "x" << "/nulle/part" << 2 << "" << "" << "Fichier inexistant. ";
        // The reasons are joined in a fixed order, each ending in a full stop and a blank, and the
        // blank after the last one is part of the result.
        QTest::newRow("tout faux") << "" << "" << 4 << "" << "1h" << "Description obligatoire. Fichier inexistant. Délai après démarrage incorrect. ";
        // The delay is required only for frequency 4, at start-up: an empty one is refused here
        // but accepted by the rows with other frequencies.
        QTest::newRow("délai vide au lancement") << "x" << p << 4 << "" << "" << "Délai après démarrage incorrect. ";
        QTest::newRow("délai au lancement") << "x" << p << 4 << "" << "00:05:30" << "";
        // An empty maximum is accepted, but one that is filled in must be a time of day: 25:00
        // fails and 1:15 passes with a single-digit hour. Frequency 3 does not look at it, as the
        // last row shows.
        QTest::newRow("maximum faux") << "x" << p << 1 << "25:00" << "" << "Délai maximum incorrect. ";
        QTest::newRow("maximum juste") << "x" << p << 0 << "1:15" << "" << "";
        QTest::newRow("maximum ignoré à l'arrêt") << "x" << p << 3 << "faux" << "" << "";
    }
    void raisons()
    {
        QFETCH(QString, description);
        QFETCH(QString, programme);
        QFETCH(int, frequence);
        QFETCH(QString, maximum);
        QFETCH(QString, delai);
        QFETCH(QString, raisons);
        Banc b;
        const QString fichier = b.programme() + QStringLiteral("sauve.sh");
        // The file has to be on disk, because the check looks for the program's existence.
        Banc::Ecrit(fichier, "#!/bin/sh\n");
        TSaisieSuggestion s;
        s.Description = description;
        s.Programme = programme.replace(QStringLiteral("%PROGRAMME%"), fichier);
        s.Frequence = frequence;
        s.Maximum = maximum;
        s.Delai = delai;
        QCOMPARE(SuggestionRaisons(s), raisons);
    }

    // What the entry makes, and the entry that shows it again.
    void saisieEtSuggestion_data()
    {
        QTest::addColumn<int>("frequence");
        QTest::addColumn<bool>("weekEnd");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("delai");
        QTest::addColumn<int>("fenetre");
        QTest::addColumn<bool>("activee");
        // The frequency index becomes a letter: 0 U, 1 J, 2 S, 3 A, 4 L. The week-end box turns J
        // into O, so one letter carries two fields of the entry.
        QTest::addColumn<QString>("code");
        // The style merges the window choice with the activation box: choice 0 gives 1 or 4,
        // choice 1 gives 2 or 6, choice 2 gives 3.
        QTest::addColumn<int>("style");
        QTest::addColumn<QTime>("tempsMax");
        QTest::addColumn<QTime>("tempsDelai");
        QTest::newRow("une fois") << 0 << false << "01:30" << "" << 0 << true << "U" << 1 << QTime(1, 30) << QTime(0, 0);
        QTest::newRow("chaque jour, maximum vide") << 1 << false << "" << "" << 0 << false << "J" << 4 << QTime(0, 0) << QTime(0, 0);
        QTest::newRow("sauf le week-end") << 1 << true << "00:15" << "" << 1 << true << "O" << 2 << QTime(0, 15) << QTime(0, 0);
        QTest::newRow("chaque semaine") << 2 << false << "" << "" << 1 << false << "S" << 6 << QTime(0, 0) << QTime(0, 0);
        QTest::newRow("à l'arrêt") << 3 << false << "" << "" << 2 << true << "A" << 3 << QTime(0, 0) << QTime(0, 0);
        QTest::newRow("au lancement") << 4 << false << "" << "00:05" << 0 << true << "L" << 1 << QTime(0, 0) << QTime(0, 5);
        // Seconds survive the round trip when they are not zero; the row above comes back as
        // "00:05", without ":00".
        QTest::newRow("au lancement, secondes") << 4 << false << "" << "00:05:30" << 0 << true << "L" << 1 << QTime(0, 0)
                                                << QTime(0, 5, 30);
    }
    void saisieEtSuggestion()
    {
        QFETCH(int, frequence);
        QFETCH(bool, weekEnd);
        QFETCH(QString, maximum);
        QFETCH(QString, delai);
        QFETCH(int, fenetre);
        QFETCH(bool, activee);
        QFETCH(QString, code);
        QFETCH(int, style);
        QFETCH(QTime, tempsMax);
        QFETCH(QTime, tempsDelai);
        TSaisieSuggestion e;
        // The blanks around the three texts are there to show that they are trimmed on the way
        // into the suggestion.
        e.Description = QStringLiteral("  Sauvegarde  ");
        e.Programme = QStringLiteral(" /usr/bin/sauve ");
        e.Parametres = QStringLiteral(" -q ");
        e.Frequence = frequence;
        e.SaufWeekEnd = weekEnd;
        e.Maximum = maximum;
        e.Delai = delai;
        e.Fenetre = fenetre;
        e.Activee = activee;
        const Suggestion s = SuggestionDeSaisie(e);
        QCOMPARE(s.Description, QStringLiteral("Sauvegarde"));
        QCOMPARE(s.Programme, QStringLiteral("/usr/bin/sauve"));
        QCOMPARE(s.Parametres, QStringLiteral("-q"));
        QCOMPARE(s.Repetition, code);
        QCOMPARE(int(s.Fenetre), style);
        QCOMPARE(s.DelaiMaximum, tempsMax);
        QCOMPARE(s.DelaiDemarrage, tempsDelai);

        // The way back has to split what was merged: O into frequency 1 plus the week-end box, the
        // style into window and activation, and a time of 0:00 into an empty field.
        const TSaisieSuggestion r = SaisieDeSuggestion(s);
        QCOMPARE(r.Frequence, frequence);
        QCOMPARE(r.SaufWeekEnd, weekEnd);
        QCOMPARE(r.Maximum, maximum);
        QCOMPARE(r.Delai, delai);
        // A maximized window has no "not activated" form.
        QCOMPARE(r.Fenetre, fenetre);
        QCOMPARE(r.Activee, fenetre == 2 ? true : activee);
    }

    void retire()
    {
        // Index 0 holds a blank entry and the suggestions start at 1, so "un", "deux" and "trois"
        // have the numbers 1 to 3.
        TableSuggestions = QVector<Suggestion>(1);
        for (const char *d : {"un", "deux", "trois"}) {
            Suggestion s;
            s.Description = QString::fromLatin1(d);
            TableSuggestions.append(s);
        }
        // Removing number 2 closes the gap: "trois" moves from 3 to 2, so numbers noted before a
        // removal no longer hold for the entries after it.
        SuggestionRetire(2);
        QCOMPARE(TableSuggestions.size(), 3);
        QCOMPARE(TableSuggestions.at(1).Description, QStringLiteral("un"));
        QCOMPARE(TableSuggestions.at(2).Description, QStringLiteral("trois"));
        // 0 is the reserved entry and 3 is now one past the last index; both calls must leave the
        // table as it is.
        SuggestionRetire(0);
        SuggestionRetire(3);
        QCOMPARE(TableSuggestions.size(), 3);
    }
};

// The main function runs without a GUI application. The .moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestParametres)
#include "tst_parametres.moc"
