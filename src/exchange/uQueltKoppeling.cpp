#include "exchange/uQueltKoppeling.h"

#include "core/dMain.h"
#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "core/uUtils.h"
#include "platform/AccessFile.h"
#include "platform/SqliteEngine.h"
#include "support/OrvErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>

namespace {
// A payroll table and the columns the exchange needs from it; Naam is the table's name in the
// payroll database.
struct TTabelKolommen {
    TQueltTabel Tabel;
    const char* Naam;
    QStringList Kolommen;
};

// The columns of the payroll tables that the exchange reads or writes; the rest of the payroll program's
// definition does not matter here.
const TTabelKolommen& Kolommen(TQueltTabel tabel) {
    // Built once on the first call; Kolommen returns references into it, which stay valid for the
    // program's life.
    static const TTabelKolommen kTabellen[] = {
        {TQueltTabel::Werkgever,
         "Werkgever",
         {QStringLiteral("Werkgeversnummer"), QStringLiteral("Loonbelastingnummer"), QStringLiteral("Naam"),
          QStringLiteral("Bericht_TijdvakSoort"), QStringLiteral("Ingangsdatum"),
          QStringLiteral("AfwijkendeLoonsomVoorZemlo")}},
        {TQueltTabel::BoekingsKolommen,
         "BoekingsKolommen",
         {QStringLiteral("Werkgeversnummer"), QStringLiteral("Kolomboeking"), QStringLiteral("KolomBedrag"),
          QStringLiteral("Boekingsdatum")}},
        {TQueltTabel::Werkkosten,
         "Werkkosten",
         {QStringLiteral("Werkgeversnummer"), QStringLiteral("Periode"), QStringLiteral("Bedrag"),
          QStringLiteral("WijzigDatum")}},
    };
    for (const TTabelKolommen& t : kTabellen)
        if (t.Tabel == tabel) return t;
    // Reached only for an enum value with no entry in kTabellen, so a new TQueltTabel value needs
    // a row there too.
    throw EOrvError(QStringLiteral("Unknown payroll table"));
}

// What makes the file unusable before the engine is asked, in the user's words; empty when nothing is
// found. A database file starts with its signature, and its header tells how long it must be.
QString BestandsProbleem(const QString& bestand) {
    const QFileInfo info(bestand);
    // The checks run cheapest first and the first problem found is returned, so a file that is
    // both unreadable and read-only reports only that it cannot be read.
    if (!info.isReadable()) return QStringLiteral("het bestand kan niet worden gelezen.");
    // Marked read-only (the owner's write permission off) counts, also for a user who may write anything.
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        return QStringLiteral("het bestand is alleen-lezen.");
    QFile file(bestand);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("het bestand kan niet worden gelezen.");
    // The fixed database header is 100 bytes; a shorter file cannot be a complete database.
    const QByteArray header = file.read(100);
    // The signature's 16 bytes include its closing zero byte, which is why the length is given:
    // the literal alone would stop at the zero.
    static const QByteArray kSignature("SQLite format 3\0", 16);
    if (header.size() < 100 || !header.startsWith(kSignature))
        return QStringLiteral("het bestand is beschadigd of is geen database.");
    // Reads a big-endian field of 2 or 4 bytes at the offset, as the SQLite file format stores
    // them.
    const auto at = [&](int offset, int size) {
        return size == 2 ? qFromBigEndian<quint16>(header.constData() + offset)
                         : qFromBigEndian<quint32>(header.constData() + offset);
    };
    // The format stores a page size of 65536 as 1, since that does not fit in 16 bits; bytes 0x10
    // 0x00 give 4096.
    const qint64 pageSize = at(16, 2) == 1 ? 65536 : at(16, 2);
    // The page count in the header holds only while its "valid for" number equals the change counter.
    if (at(92, 4) == at(24, 4) && qint64(at(28, 4)) * pageSize > info.size())
        return QStringLiteral("het bestand is onvolledig of beschadigd.");
    return QString();
}
}

// Collects every missing table and column first, so one message names them all instead of stopping
// at the first.
void EisTabellen(TOrvADOConnection& connection, const std::vector<TTabelEis>& tabellen) {
    QStringList ontbreekt;
    for (const TTabelEis& t : tabellen) {
        TSqliteStatement info(connection.Handle(), QStringLiteral("SELECT name FROM pragma_table_info(:Tabel)"));
        info.Bind(QStringLiteral("Tabel"), t.Tabel);
        QStringList aanwezig;
        while (info.Step()) aanwezig.append(info.ColumnValue(0).toString());
        // The columns of a missing table are not listed separately.
        if (aanwezig.isEmpty()) {
            ontbreekt.append(QStringLiteral("de tabel ") + t.Tabel);
            continue;
        }
        for (const QString& kolom : t.Kolommen)
            if (!aanwezig.contains(kolom, Qt::CaseInsensitive))
                ontbreekt.append(QStringLiteral("de kolom %1 in de tabel %2").arg(kolom, t.Tabel));
    }
    if (ontbreekt.size() == 1) throw EOrvError(ontbreekt.first() + QStringLiteral(" ontbreekt."));
    // Three missing items A, B and C give "A, B en C ontbreken.".
    if (ontbreekt.size() > 1)
        throw EOrvError(ontbreekt.mid(0, ontbreekt.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" en ") +
                        ontbreekt.last() + QStringLiteral(" ontbreken."));
}

// No separator is put in between, so the link must end in one itself to name a file inside a
// directory.
QString QueltDatabaseBestand(const QString& koppeling) { return koppeling + QueltDatabaseNaam(Belastingjaar::Jaar()); }

void SaveQueltKoppeling(TOrvADOConnection* connection, const QString& koppeling) {
    WithPrefix(QStringLiteral("SaveQueltKoppeling: "),
               [&] { SetDBParamValue(connection, QLatin1String(kParamQueltKoppeling), koppeling); });
}

void OpenQueltDatabase(TdmMain& data, const QString& bestand, const std::vector<TQueltTabel>& tabellen,
                       TQueltToegang toegang) {
    const QString lead = QStringLiteral("De Quelt database \"%1\" kan niet worden gebruikt: ").arg(bestand);
    // Turns the requested tables into the names and columns EisTabellen checks.
    std::vector<TTabelEis> eisen;
    for (const TQueltTabel tabel : tabellen) {
        const TTabelKolommen& t = Kolommen(tabel);
        eisen.push_back({QLatin1String(t.Naam), t.Kolommen});
    }
    const bool access = IsAccessFile(bestand);
    // An Access file is read through a copy in memory, so what would be written there would be lost.
    if (access && toegang == TQueltToegang::Schrijven)
        throw EOrvError(lead + QStringLiteral("het bestand is een Access-database, waarin dit programma niet kan "
                                              "schrijven."));
    // The header checks apply only to files the engine opens directly; an Access file goes through
    // its own reader.
    if (!access)
        if (const QString probleem = BestandsProbleem(bestand); !probleem.isEmpty()) throw EOrvError(lead + probleem);
    WithPrefix(lead, [&] {
        // Until it is dismissed, the guard closes the payroll connection on any exception from
        // opening or from EisTabellen. It is dismissed only once every check has passed, so the
        // connection stays open for the run.
        auto sluit = qScopeGuard([&] { data.ADOConnectionQuelt->Close(); });
        if (access)
            data.ADOConnectionQuelt->OpenAccessFile(bestand);
        else
            data.ConnectToQueltDatabase(bestand);
        EisTabellen(*data.ADOConnectionQuelt, eisen);
        sluit.dismiss();
    });
}

// Only A to Z are folded, not accented letters: "ABC-É" becomes "abc-É".
QString AlsDatabaseVergelijkt(const QString& text) {
    QString folded = text;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

QString PastInKolom(TOrvADOConnection& connection, const QString& tabel, const QString& kolom, const QString& tekst,
                    const QString& wie) {
    const TTableDescription& beschrijving = connection.ConnectionInfo().TableByName(tabel);
    const TFieldDescription& veld = beschrijving.FieldByName(kolom);
    // A MaxLength of 0 means no declared length, so any text passes; the length counted is
    // QString's count of UTF-16 code units.
    if (veld.MaxLength == 0 || tekst.size() <= veld.MaxLength) return tekst;
    throw EOrvError(QStringLiteral("%1: de waarde \"%2\" is %3 tekens lang; in de kolom %4 van de tabel %5 passen ten "
                                   "hoogste %6 tekens.")
                        .arg(wie, Ingekort(tekst))
                        .arg(tekst.size())
                        .arg(veld.ColumnName, beschrijving.TableName)
                        .arg(veld.MaxLength));
}

QString Ingekort(const QString& tekst) {
    // A 60-character text is shown as its first 50 characters plus "...", 53 in all.
    constexpr int kGetoond = 50;
    return tekst.size() > kGetoond ? tekst.left(kGetoond) + QStringLiteral("...") : tekst;
}

int ExecutePrepared(TSqliteStatement& statement) {
    // Reset first, so a statement left part-way by an earlier use starts from the beginning.
    statement.Reset();
    // Steps to the end and discards any rows it yields.
    while (statement.Step()) {
    }
    const int changes = statement.Changes();
    // Ready for the next values: the engine binds only to a statement that is not under way.
    statement.Reset();
    return changes;
}

TQueltUitwisseling::TQueltUitwisseling(TdmMain& data, QString naam, QString titel, QString vraagBegin,
                                       QString vraagEind, std::vector<TQueltTabel> tabellen, TQueltToegang toegang)
    : TUitwisseling(std::move(naam), std::move(titel)), FData(data), FVraagBegin(std::move(vraagBegin)),
      FVraagEind(std::move(vraagEind)), FTabellen(std::move(tabellen)), FToegang(toegang) {}

QString TQueltUitwisseling::Vraag() const {
    return FVraagBegin + u'"' + FKoppeling + u'"' + FVraagEind + QStringLiteral("\n\r\n\rWilt u doorgaan?");
}

std::optional<QString> TQueltUitwisseling::Controleer() {
    return WithPrefix(Naam(), [&]() -> std::optional<QString> {
        // Read anew on each check and kept for Vraag and Openen.
        FKoppeling = GetQueltKoppeling(FData.ADOConnectionZemlo);
        if (!FKoppeling.isEmpty() && QFileInfo(QueltDatabaseBestand(FKoppeling)).isFile()) return std::nullopt;
        return QStringLiteral("U dient de Quelt koppeling voor %1 aanpassen. De huidige koppeling is niet geldig.")
            .arg(QueltNaam());
    });
}

void TQueltUitwisseling::Openen() { OpenQueltDatabase(FData, QueltDatabaseBestand(FKoppeling), FTabellen, FToegang); }

TOrvADOConnection& TQueltUitwisseling::Doel() {
    // A writing run changes the payroll database; a reading run changes the program's own Zemlo
    // database.
    return FToegang == TQueltToegang::Schrijven ? *FData.ADOConnectionQuelt : *FData.ADOConnectionZemlo;
}

void TQueltUitwisseling::Sluiten() noexcept { FData.ADOConnectionQuelt->Close(); }
