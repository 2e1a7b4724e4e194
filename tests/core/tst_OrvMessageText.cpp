// What the message dialog shows of a text: identifiers dropped from errors, database errors shortened.

#include "core/OrvMessageText.h"

#include <QTest>

class TestOrvMessageText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A leading name directly before a colon is dropped, whether dotted or a single word with a
    // capital inside, and this repeats for chains. Two capitalised words, names after the colon,
    // quoted text and names without a colon are kept.
    void stripIdentifierWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("method prefix") << "TdmMain.OpenWerkgevers: Syntax error in INSERT INTO statement."
                                       << "Syntax error in INSERT INTO statement.";
        QTest::newRow("chain of prefixes") << "TfrmMain.Init: TdmMain.ConnectDatabase: Bestand niet gevonden"
                                           << "Bestand niet gevonden";
        QTest::newRow("free function prefix") << "IsValidLHNummer: ongeldig"
                                              << "ongeldig";
        QTest::newRow("one capital before a colon") << "Let Op: Bestand ontbreekt"
                                                    << "Let Op: Bestand ontbreekt";
        QTest::newRow("a table name is data") << "TdmMain.Open: no such table: KostenTypen"
                                              << "no such table: KostenTypen";
        QTest::newRow("a column is data") << "UNIQUE constraint failed: Werkgevers.Naam"
                                          << "UNIQUE constraint failed: Werkgevers.Naam";
        QTest::newRow("a name without its colon is data") << "Fout in ConnectToDatabase"
                                                          << "Fout in ConnectToDatabase";
        QTest::newRow("a name within a sentence is data") << "Werkgever McDonalds: bestaat al"
                                                          << "Werkgever McDonalds: bestaat al";
        // Stripping also starts after a line break: the lead line and the blank line stay, and the
        // chain after them is removed.
        QTest::newRow("a chain after a lead line")
            << "beëindigd: \r\n\r\nTfrmMain.Init: TdmMain.Open: no such table: KostenTypen"
            << "beëindigd: \r\n\r\nno such table: KostenTypen";
        QTest::newRow("quoted text before a colon is data") << "near \"SELECTx\": syntax error"
                                                            << "near \"SELECTx\": syntax error";
        QTest::newRow("kept words") << "Fout SQL ORA-01017 Werkgever-mutatiescherm 123 Melding"
                                    << "Fout SQL ORA-01017 Werkgever-mutatiescherm 123 Melding";
        // The line break right after a stripped prefix goes with it.
        QTest::newRow("identifier before a line break") << "TdmMain.Open:\r\nTabel ontbreekt"
                                                        << "Tabel ontbreekt";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripIdentifierWords() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripIdentifierWords(text), expected);
    }

    // Each row gives the message kind, the raw text, the expected short message and whether the
    // dialog offers details.
    void processing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("details");
        const int error = int(TOrvMessageType::mtError);
        const int message = int(TOrvMessageType::mtMessage);
        // A database error's leading Fout: becomes Database foutmelding:, and since the message
        // then differs from the text, details are offered.
        QTest::newRow("database error") << error << "Fout: ORA-00942: table or view does not exist"
                                        << "Database foutmelding: ORA-00942: table or view does not exist" << true;
        QTest::newRow("plain error") << error << "Het bestand is niet gevonden."
                                     << "Het bestand is niet gevonden." << false;
        QTest::newRow("prefixed error") << error << "TdmMain.OpenWerkgevers: Syntax error in INSERT INTO statement."
                                        << "Syntax error in INSERT INTO statement." << true;
        // The message kind is not stripped, even when the text has a method prefix.
        QTest::newRow("warning untouched")
            << message << "TdmMain.OpenWerkgevers: Syntax error in INSERT INTO statement."
            << "TdmMain.OpenWerkgevers: Syntax error in INSERT INTO statement." << false;
        // Every CR, LF and CR LF becomes CR LF.
        QTest::newRow("line breaks made CR LF") << message << "een\ntwee\rdrie\r\nvier"
                                                << "een\r\ntwee\r\ndrie\r\nvier" << false;
    }
    void processing() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, details);
        const TMessageText result = ProcessMessageText(TOrvMessageType(kind), text);
        QCOMPARE(result.Message, message);
        QCOMPARE(result.HasDetails(), details);
        // In every row the detail is the whole text with normalised line breaks, stripped or not.
        // In these rows HasDetails is true exactly when Message differs from that detail.
        QCOMPARE(result.Detail, NormaliseLineBreaks(text));
    }
};

QTEST_GUILESS_MAIN(TestOrvMessageText)
#include "tst_OrvMessageText.moc"
