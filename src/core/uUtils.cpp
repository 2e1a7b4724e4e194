/*
 * Shared helpers for the program's own database and the payroll database: period texts, counts and
 * dates, SWITCH expressions that turn period and yes/no columns into text, the dbparams key-value
 * store, uniqueness checks, validation of loonheffingennummers, key look-ups and small formatting
 * helpers. Most database functions first require a connection, build a TOrvQuery on it and run
 * inside WithPrefix with a label naming the function. Dates and the payroll program name follow
 * Belastingjaar::Jaar, so they change when the working year is set. The look-ups by number or name
 * give -1 when no row matches, and dbparams keys are lower-cased on every read, write and delete.
 */
#include "core/uUtils.h"

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "platform/ProgramDirectory.h"
#include "support/OrvErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <functional>

namespace {
// Indexed by period minus one; PeriodeTekst checks the range before indexing.
const std::array<const char*, kMaandPerioden> kMaandNamen = {"Januari",   "Februari", "Maart",    "April",
                                                             "Mei",       "Juni",     "Juli",     "Augustus",
                                                             "September", "Oktober",  "November", "December"};

// Only the four-week kind gives true, so AantalPerioden, PeriodeTekst and the SWITCH text treat
// any other value as months.
bool IsVierWeken(int aangifteTijdvak) { return aangifteTijdvak == kAangifteTijdvakVierWeken; }

// Q(x): x between single quotes with every inner quote doubled.
QString Quoted(const QString& text) {
    // O'Brien becomes 'O''Brien', so the value can be pasted into SQL text as a literal.
    QString doubled = text;
    doubled.replace(u'\'', QLatin1String("''"));
    return u'\'' + doubled + u'\'';
}

// One or more characters 0 to 9 whose value is below 2^32.
bool IsDigits(QStringView text) {
    if (text.isEmpty()) return false;
    quint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c.unicode() - '0');
        // The bound rejects "4294967296" and longer digit strings before the value can overflow;
        // the int range is left to the caller's toInt.
        if (value >= (quint64(1) << 32)) return false;
    }
    return true;
}

// A whole number in text: digits with an optional leading minus sign.
bool ToWholeNumber(QStringView text, int& value) {
    // A lone "-" leaves no digits and fails, and "+5" fails because only a minus is allowed;
    // "3000000000" passes IsDigits but fails toInt, so ok is false.
    const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
    if (!IsDigits(digits)) return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

void RequireConnection(const TOrvADOConnection* connection) {
    if (!connection) throw EOrvError(QStringLiteral("No DB connection specified"));
}

// The first column of the first row of a look-up query, or -1 when it has no row.
qint64 FirstKeyOrMinusOne(TOrvQuery& query) {
    query.Open();
    // A row whose first column is NULL also gives -1.
    if (query.IsEmpty() || query.FieldValue(0).isNull()) return -1;
    return query.FieldValue(0).toLongLong();
}

qint64 LookUpKey(TOrvADOConnection* connection, const QString& sql, const QString& parameter, const QString& value) {
    RequireConnection(connection);
    TOrvQuery query(nullptr, connection);
    query.SetSQL(sql);
    query.ParamByName(parameter).SetAsString(value);
    return FirstKeyOrMinusOne(query);
}
}

// ---- Periods ----

int AantalPerioden(int aangifteTijdvak) { return IsVierWeken(aangifteTijdvak) ? kVierWekenPerioden : kMaandPerioden; }

QString PeriodeTekst(int aangifteTijdvak, int periode) {
    // Out of range gives an empty text, e.g. period 13 for a monthly return.
    if (periode < 1 || periode > AantalPerioden(aangifteTijdvak)) return QString();
    if (IsVierWeken(aangifteTijdvak)) return QString::number(periode) + QStringLiteral("e vier weken");
    return QLatin1String(kMaandNamen[periode - 1]);
}

void PopulatePeriode(QStringList& keyItems, int aangifteTijdvak, bool metAlle) {
    keyItems.clear();
    // Entries are key=text, e.g. "X=Alle tijdvakken" and then "1=Januari".
    if (metAlle) keyItems.append(QLatin1String(kAllePeriodenKey) + u'=' + QLatin1String(kAllePeriodenTekst));
    for (int p = 1; p <= AantalPerioden(aangifteTijdvak); ++p)
        keyItems.append(QString::number(p) + u'=' + PeriodeTekst(aangifteTijdvak, p));
}

QString GetSQLVoorPerioden(const QString& column, int aangifteTijdvak) {
    QStringList pairs;
    // Numbers are padded to two positions: for a monthly column Periode the text is " SWITCH(
    // Periode =  1, 'Januari', Periode =  2, 'Februari', …, Periode = 12, 'December' ) ".
    for (int p = 1; p <= AantalPerioden(aangifteTijdvak); ++p)
        pairs.append(column + QStringLiteral(" = ") + QString::number(p).rightJustified(2, u' ') +
                     QStringLiteral(", ") + Quoted(PeriodeTekst(aangifteTijdvak, p)));
    const QString close = IsVierWeken(aangifteTijdvak) ? QStringLiteral(") ") : QStringLiteral(" ) ");
    return QStringLiteral(" SWITCH( ") + pairs.join(QStringLiteral(", ")) + close;
}

QString GetSQLVoorJaNee(const QString& column) {
    // Gives 'Ja' for True and 'Nee' for False; a value matching neither, such as NULL, matches no
    // branch of the SWITCH.
    return QStringLiteral(" SWITCH( ") + column + QStringLiteral(" = True, ") + Quoted(QStringLiteral("Ja")) +
           QStringLiteral(", ") + column + QStringLiteral(" = False, ") + Quoted(QStringLiteral("Nee")) +
           QStringLiteral(" ) ");
}

QDate HerleidDagInTijdvak(int aangifteTijdvak, int periode, bool eind, const QDate& eersteMaandag) {
    const int jaar = Belastingjaar::Jaar();
    const QDate eersteDag(jaar, 1, 1);
    const QDate laatsteDag(jaar, 12, 31);
    QDate result;
    // Only the exact month kind takes this branch; a period outside 1..12 gives the year's first
    // or last day, and in 2024 period 2 ends on 29 February.
    if (aangifteTijdvak == kAangifteTijdvakMaand) {
        if (periode < 1 || periode > kMaandPerioden) {
            result = eind ? laatsteDag : eersteDag;
        } else {
            const QDate eerste(jaar, periode, 1);
            result = eind ? eerste.addDays(DagenInMaand(eerste) - 1) : eerste;
        }
    } else if (aangifteTijdvak == kAangifteTijdvakVierWeken) {
        // Period p starts 28·(p−1) days after eersteMaandag and ends 27 days later; period 13 ends
        // 363 days after it, which can pass 31 December.
        result = eersteMaandag.addDays(28 * qint64(periode - 1) + (eind ? 27 : 0));
    } else {
        // Any kind other than month or four weeks gives 1 January.
        result = eersteDag;
    }
    // Only dates past 31 December are pulled back; a four-week start before 1 January is kept.
    return result > laatsteDag ? laatsteDag : result;
}

QDate StartWeek1(int jaar) {
    const QDate nieuwjaar(jaar, 1, 1);
    // Weekday numbers from 1 for Sunday to 7 for Saturday.
    const int weekdag = nieuwjaar.addDays(2).dayOfWeek() % 7 + 1;
    // The result is the Monday of the week holding 4 January: in 2026, 3 January is a Saturday
    // (dayOfWeek 6, weekdag 7), giving 1 January − 3 = 29 December 2025; in 2024 it is a Wednesday
    // (weekdag 4), giving 1 January.
    return nieuwjaar.addDays(4 - weekdag);
}

QDate StartWeek1VanHetJaar() { return StartWeek1(Belastingjaar::Jaar()); }

int DagenInMaand(const QDate& datum) {
    static constexpr std::array<int, 12> kDagen = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February has 29 days in a leap year; every other month comes from the table.
    if (datum.month() == 2 && IsSchrikkeljaar(datum.year())) return 29;
    return kDagen[datum.month() - 1];
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsSchrikkeljaar(int jaar) { return (jaar % 4 == 0 && jaar % 100 != 0) || jaar % 400 == 0; }

// ---- Settings ----

QString GetDBParamValue(TOrvADOConnection* connection, const QString& key) {
    return WithPrefix(QStringLiteral("GetDBParamValue (") + key + QStringLiteral("): "), [&] {
        RequireConnection(connection);
        TOrvQuery query(nullptr, connection);
        // The key is lower-cased and quoted into the text; a missing row gives an empty text.
        query.SetSQL(QStringLiteral("select param_value from dbparams where param_cd = ") + Quoted(key.toLower()));
        query.Open();
        return query.IsEmpty() ? QString() : query.FieldValue(0).toString();
    });
}

void SetDBParamValue(TOrvADOConnection* connection, const QString& key, const QString& value) {
    WithPrefix(QStringLiteral("SetDBParamValue (") + key + QStringLiteral("): "), [&] {
        RequireConnection(connection);
        RunInTransaction(*connection, [&] {
            // An empty value is refused inside the transaction, so this function never stores one.
            if (value.isEmpty()) throw EOrvError(QStringLiteral("Parameter waarde is een lege string"));
            const QString k = Quoted(key.toLower());
            const QString v = Quoted(value);
            // Updates first; when Execute reports 0 changed rows the key is new, and it is
            // inserted.
            if (connection->Execute(QStringLiteral("update dbparams set param_value = ") + v +
                                    QStringLiteral(" where param_cd = ") + k) == 0)
                connection->Execute(QStringLiteral("insert into dbparams (param_cd, param_value) values (") + k +
                                    QStringLiteral(", ") + v + QStringLiteral(")"));
        });
    });
}

void DeleteDBParam(TOrvADOConnection* connection, const QString& key) {
    WithPrefix(QStringLiteral("DeleteDBParam "), [&] {
        RequireConnection(connection);
        if (key.isEmpty()) throw EOrvError(QStringLiteral("No param name specified"));
        // Deleting a key that is not stored changes nothing.
        connection->Execute(QStringLiteral("delete from dbparams       where param_cd = ") + Quoted(key.toLower()));
    });
}

QDate GetDBParamDateValue(TOrvADOConnection* connection, const QString& key, const QDate& defaultDate) {
    return WithPrefix(QStringLiteral("GetDBParamDateValue (") + key + QStringLiteral("): "), [&] {
        const QString value = GetDBParamValue(connection, key);
        if (value.isEmpty()) return defaultDate;
        int jaar = 0;
        int maand = 0;
        int dag = 0;
        const QStringView v(value);
        // The value must be exactly eight digits in yyyyMMdd form: "20260131" gives 31 January
        // 2026, "2026131" fails the length, and "20261331" passes the digits but fails isValid
        // below.
        if (value.size() != 8 || !ToWholeNumber(v.mid(0, 4), jaar) || !ToWholeNumber(v.mid(4, 2), maand) ||
            !ToWholeNumber(v.mid(6, 2), dag))
            throw EOrvError(QStringLiteral("Waarde niet geldig: ") + value);
        const QDate datum(jaar, maand, dag);
        if (!datum.isValid()) throw EOrvError(QStringLiteral("Invalid argument to date encode"));
        return datum;
    });
}

void SetDBParamDateOnlyValue(TOrvADOConnection* connection, const QString& key, const QDateTime& date) {
    WithPrefix(QStringLiteral("SetDBParamDateOnlyValue (") + key + QStringLiteral("): "), [&] {
        // Only midnight is accepted, because the stored text keeps the date alone and must read
        // back as the same value.
        if (date.time() != QTime(0, 0))
            throw EOrvError(QStringLiteral("Datum met tijdsinformatie is niet ondersteund"));
        SetDBParamValue(connection, key, date.date().toString(QStringLiteral("yyyyMMdd")));
    });
}

// ---- Checks ----

namespace {
bool CountExisting(TOrvADOConnection* connection, const QString& table, const QString& field,
                   const QString& extraCondition, qint64 excludedKey, const QString& keyField,
                   const std::function<void(TParameter&)>& bindValue) {
    return WithPrefix(QStringLiteral("CheckValueExists: "), [&] {
        RequireConnection(connection);
        QString sql = QStringLiteral("select count(*) from ") + table + QStringLiteral(" where (") + field +
                      QStringLiteral("=:Waarde) ");
        // extraCondition is pasted in as SQL text, not bound.
        if (!extraCondition.isEmpty()) sql += QStringLiteral(" and (") + extraCondition + QStringLiteral(") ");
        // A key of 0 or more leaves that row out, so an edited record does not count itself; a
        // negative key checks every row.
        if (excludedKey >= 0)
            sql += QStringLiteral(" and not(") + keyField + u'=' + QString::number(excludedKey) + QStringLiteral(") ");
        TOrvQuery query(nullptr, connection);
        query.SetSQL(sql);
        bindValue(query.ParamByName(QStringLiteral("Waarde")));
        query.Open();
        return query.FieldValue(0).toLongLong() > 0;
    });
}
}

bool CheckValueExists(TOrvADOConnection* connection, const QString& table, const QString& field,
                      const QString& extraCondition, qint64 excludedKey, const QString& keyField, qint64 value) {
    return CountExisting(connection, table, field, extraCondition, excludedKey, keyField,
                         [&](TParameter& p) { p.SetAsInteger(value); });
}

bool CheckValueExists(TOrvADOConnection* connection, const QString& table, const QString& field,
                      const QString& extraCondition, qint64 excludedKey, const QString& keyField,
                      const QString& value) {
    return CountExisting(connection, table, field, extraCondition, excludedKey, keyField,
                         [&](TParameter& p) { p.SetAsString(value); });
}

bool CheckLoonsomUniek(TOrvADOConnection* connection, qint64 werkgeverId, qint64 loonsomId, bool proforma,
                       int periode) {
    return WithPrefix(QStringLiteral("CheckLoonsomUniek: "), [&] {
        RequireConnection(connection);
        QString sql = QStringLiteral("SELECT COUNT(*) AS Aantal   FROM Loonsommen  WHERE WerkgeverId = :WerkgeverId  "
                                     "  AND LoonsomId <> :LoonsomId    AND Proforma = :Proforma ");
        // A periode of 0 or less drops the period condition, so any other wage sum of the employer
        // with the same proforma flag makes it not unique.
        if (periode > 0) sql += QStringLiteral(" AND Periode = :Periode ");
        TOrvQuery query(nullptr, connection);
        query.SetSQL(sql);
        query.ParamByName(QStringLiteral("WerkgeverId")).SetAsInteger(werkgeverId);
        query.ParamByName(QStringLiteral("LoonsomId")).SetAsInteger(loonsomId);
        query.ParamByName(QStringLiteral("Proforma")).SetAsBoolean(proforma);
        if (periode > 0) query.ParamByName(QStringLiteral("Periode")).SetAsInteger(periode);
        query.Open();
        return query.FieldByName(QStringLiteral("Aantal")).toLongLong() == 0;
    });
}

// The first seven characters are compared in upper case, so "tydelyk…" counts as temporary too.
bool IsWerkgeverTijdelijk(const QString& nummer) { return nummer.left(7).toUpper() == QLatin1String("TYDELYK"); }

bool IsValidLHNummer(const QString& nummer) {
    if (IsWerkgeverTijdelijk(nummer)) {
        const QStringView n(nummer);
        // "TYDELYK" "L" 99, or "TYDELYK" 99 "L" 99.
        if (n.size() == 10 && n[7].toUpper() == u'L') return IsDigits(n.mid(8, 2));
        if (n.size() == 12 && n[9].toUpper() == u'L') return IsDigits(n.mid(7, 2)) && IsDigits(n.mid(10, 2));
        return false;
    }
    QString kaal = nummer;
    // Every L, in upper or lower case and wherever it stands, is removed before the length check.
    kaal.remove(QChar(u'L'), Qt::CaseInsensitive);
    if (kaal.size() < 9 || kaal.size() > 11) return false;
    // Padding to eleven makes the last two characters the suffix: "123456782L01" becomes
    // "12345678201", whose first nine pass the check below; a nine-character number becomes "00"
    // plus itself, so its last two digits are taken as the suffix and the check runs on "00" and
    // its first seven.
    kaal = kaal.rightJustified(11, u'0');
    const QStringView k(kaal);
    return IsDigits(k.right(2)) && IsDigits(k.left(9)) && Elfproef(kaal.left(9));
}

bool Elfproef(const QString& nummer) {
    // At least 1000000 means at most two leading zeros.
    if (nummer.size() != 9 || !IsDigits(nummer) || nummer.toLongLong() < 1000000) return false;
    int som = 0;
    for (int i = 0; i < 8; ++i) som += (9 - i) * (nummer[i].unicode() - '0');
    // Weights 9 down to 2 go on the first eight digits: for "123456782" the sum is 156, and 156
    // mod 11 = 2 matches the ninth digit. A remainder of 10 never matches.
    return som % 11 == nummer[8].unicode() - '0';
}

bool HeeftRecht(int, int) { return true; }

// ---- Look-ups ----

qint64 GetZemloWerkgeverId(TOrvADOConnection* connection, const QString& loonheffingennummer) {
    return WithPrefix(QStringLiteral("GetZemloWerkgeverId: "), [&] {
        // -1 when no employer has that number.
        return LookUpKey(connection,
                         QStringLiteral("SELECT WerkgeverId   FROM Werkgevers  WHERE Loonheffingennummer = :LHNr "),
                         QStringLiteral("LHNr"), loonheffingennummer);
    });
}

qint64 GetZemloConcernId(TOrvADOConnection* connection, const QString& naam) {
    return WithPrefix(QStringLiteral("GetZemloConcernId: "), [&] {
        return LookUpKey(connection, QStringLiteral("SELECT ConcernId   FROM Concerns  WHERE Naam = :Naam "),
                         QStringLiteral("Naam"), naam);
    });
}

qint64 GetQueltWerkgeverId(TOrvADOConnection* connection, const QString& loonheffingennummer) {
    return WithPrefix(QStringLiteral("GetQueltWerkgeverId: "), [&] {
        // The payroll database names the key Werkgeversnummer in table Werkgever and the number
        // Loonbelastingnummer.
        return LookUpKey(connection,
                         QStringLiteral("SELECT Werkgeversnummer   FROM Werkgever  WHERE Loonbelastingnummer = :LHNr "),
                         QStringLiteral("LHNr"), loonheffingennummer);
    });
}

// Expects the wage-sum table under alias LS. Excluding proforma keeps only real sums; otherwise a
// proforma sum counts only for a period in which the employer has no real sum, so a real sum takes
// the place of the proforma one of its period.
QString LoonsomTeltMee(bool exclusiefProforma) {
    // Looked up through the unique index on employer, period and proforma.
    return exclusiefProforma
               ? QStringLiteral(" and LS.Proforma = False ")
               : QStringLiteral(" and ((LS.ProForma = False) or not exists (select 1 from Loonsommen D where "
                                "D.WerkgeverId = LS.WerkgeverId and D.Periode = LS.Periode and D.ProForma = False)) ");
}

void GetConcernGegevens(TOrvADOConnection* connection, qint64 concernId, QString& loonheffingennummer,
                        double& totaalLoonsom) {
    loonheffingennummer.clear();
    // The outputs are reset first, so they read empty and 0 when the query raises.
    totaalLoonsom = 0;
    WithPrefix(QStringLiteral("GetConcernGegevens: "), [&] {
        RequireConnection(connection);
        TOrvQuery query(nullptr, connection);
        // One row per loonheffingennummer in the concern, largest total first, with proforma sums
        // counting only where no real sum exists.
        query.SetSQL(QStringLiteral("SELECT WG.Loonheffingennummer, SUM(LS.Bedrag) AS TotBedrag   FROM Werkgevers WG, "
                                    "Loonsommen LS  WHERE WG.WerkgeverId = LS.WerkgeverId    AND WG.ConcernId = "
                                    ":ConcernId ") +
                     LoonsomTeltMee(false) +
                     QStringLiteral(" GROUP BY WG.Loonheffingennummer  ORDER BY SUM(LS.Bedrag) DESC "));
        query.ParamByName(QStringLiteral("ConcernId")).SetAsInteger(concernId);
        query.Open();
        const int nummer = query.FieldIndexOrRaise(QStringLiteral("Loonheffingennummer"));
        const int bedrag = query.FieldIndexOrRaise(QStringLiteral("TotBedrag"));
        for (int row = 0; row < query.RecordCount(); ++row) {
            // The concern's number is that of its employer with the largest total; the total adds
            // every row.
            if (row == 0) loonheffingennummer = query.Value(row, nummer).toString();
            totaalLoonsom += query.Value(row, bedrag).toDouble();
        }
    });
}

QString GetQueltKoppeling(TOrvADOConnection* connection) {
    return WithPrefix(QStringLiteral("GetQueltKoppeling: "), [&] {
        QString koppeling = GetDBParamValue(connection, QLatin1String(kParamQueltKoppeling));
        // With no link stored, the link is the program directory when it holds the payroll program
        // of the working year, e.g. Quelt2026.exe; that directory is then stored, so later calls
        // read it from dbparams. Otherwise the result stays empty.
        if (koppeling.isEmpty()) {
            const QString directory = ProgramDirectory();
            const QString program = directory + QueltProgrammaNaam(Belastingjaar::Jaar());
            // A path holding %, * or ? is not looked up as a file.
            static const QRegularExpression wildcards(QStringLiteral("[%*?]"));
            if (!program.contains(wildcards) && QFileInfo(program).isFile()) {
                SetDBParamValue(connection, QLatin1String(kParamQueltKoppeling), directory);
                koppeling = directory;
            }
        }
        return koppeling;
    });
}

qint64 GetLaatsteKeyWaarde(TOrvADOConnection* connection, const QString& table) {
    return WithPrefix(QStringLiteral("GetLaatsteKeyWaarde: "), [&] {
        RequireConnection(connection);
        TOrvQuery query(nullptr, connection);
        // @@Identity is the last identity value the connection created, not a maximum over the
        // table; the table only supplies rows, and an empty one gives 0.
        query.SetSQL(QStringLiteral(" SELECT @@Identity AS MaxNummer from  ") + table);
        query.Open();
        return query.IsEmpty() ? qint64(0) : query.FieldByName(QStringLiteral("MaxNummer")).toLongLong();
    });
}

// ---- Helpers ----

void CloseIfActive(TOrvQuery* query) {
    WithPrefix(QStringLiteral("CloseIfActive: "), [&] {
        // A null or closed query is left as it is.
        if (query && query->Active()) query->Close();
    });
}

bool PastInNumeriekeEdit(double value, int posities, int decimalen) {
    if (!std::isfinite(value)) return false;
    // Well below what the integer digits beside a sign, the separator and the decimals hold: no text needed.
    const int cijfers = posities - decimalen - (decimalen > 0 ? 1 : 0) - 1;
    // With 12 positions and 2 decimals, cijfers is 12 − 2 − 1 − 1 = 8, so any amount below
    // 99,999,999 fits at once.
    if (cijfers >= 1 && std::fabs(value) < std::pow(10.0, cijfers) - 1) return true;
    QString tekst = QString::number(value, 'f', decimalen);
    // For a negative amount that rounds to zero, "-0.00" loses its sign before the length test.
    if (tekst.startsWith(u'-') && tekst.mid(1).toDouble() == 0) tekst.remove(0, 1);
    // The formatted text must fit the positions: 123456789.00 has 12 characters and fits;
    // −123456789.00 has 13 and does not.
    return tekst.size() <= posities;
}

QString GetWindowsTempDirectory() {
    return WithPrefix(QStringLiteral("GetWindowsTempDirectory: "), [&] {
        QString directory = QDir::toNativeSeparators(QDir::tempPath());
        // A trailing separator is added only when it is missing, so callers can append a file name
        // directly.
        if (!directory.endsWith(QDir::separator())) directory += QDir::separator();
        return directory;
    });
}
