#include "core/dMain.h"

#include "core/DatabaseChecks.h"
#include "core/OrvMessages.h"
#include "core/uBelastingjaar.h"
#include "core/uCompactDatabase.h"
#include "core/uFilter.h"
#include "core/uGlobals.h"
#include "core/uUtils.h"
#include "platform/ProgramDirectory.h"
#include "support/OrvErrors.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {
QString Prefix(const char* method) { return MethodPrefix("TdmMain", method); }

void MakeUnusable(TOrvADOConnection& connection) {
    connection.Close();
    connection.SetConnectionString(QLatin1String(kNoImplicitConnection));
}

// N(x): NULL replaced by a floating-point 0, so amount columns always come out as floating point.
QString N(const QString& x) {
    return QStringLiteral("IIF(") + x + QStringLiteral(" is null, 0.0, ") + x + QStringLiteral(") ");
}

// The free space of a wage sum by the rules of the year (2024: 1.92 % of the first 400,000 and 1.18 % of the
// rest). lowerBase is what the lower branch multiplies (the NULL-safe wage sum where the sum may be NULL).
QString FreeSpaceOf(const QString& wageSum, const QString& lowerBase) {
    const TJaarRegels& regels = Belastingjaar::Regels();
    // Fifteen digits write each rate as the decimal it was given ("0.0192").
    const auto getal = [](double x) { return QString::number(x, 'g', 15); };
    return QStringLiteral("IIF(%1 > %3, (%3 * %4) + ((%1 - %3) * %5), %2 * %4)")
        .arg(wageSum, lowerBase, getal(regels.Grens), getal(regels.TariefTotGrens), getal(regels.TariefBovenGrens));
}

// A concern key list as the filter holds it: whole numbers separated by commas. Anything else is refused.
QList<qint64> ConcernKeys(const QString& text) {
    static const QRegularExpression keys(QStringLiteral("^\\s*-?\\d+\\s*(,\\s*-?\\d+\\s*)*$"));
    if (!keys.match(text).hasMatch()) throw EOrvError(QStringLiteral("Invalid concern key in filter: ") + text);
    QList<qint64> result;
    for (const QString& p : text.split(u',')) result.append(p.trimmed().toLongLong());
    return result;
}
}

void ConnectDatabase(TOrvADOConnection& connection, const QString& location, const QString& password,
                     const QString& mode) {
    WithPrefix(QStringLiteral("ConnectDatabase: "), [&] {
        auto unusable = qScopeGuard([&] { MakeUnusable(connection); });
        connection.Close();
        CheckDatabaseFile(location);
        connection.Open(location, password, mode);
        unusable.dismiss();
    });
}

TdmMain::TdmMain(QObject* owner)
    : QObject(owner), ADOConnectionZemlo(new TOrvADOConnection(this)), ADOConnectionQuelt(new TOrvADOConnection(this)),
      qryWerkgevers(new TOrvQuery(this, ADOConnectionZemlo)) {
    ADOConnectionZemlo->setObjectName(QStringLiteral("ADOConnectionZemlo"));
    ADOConnectionQuelt->setObjectName(QStringLiteral("ADOConnectionQuelt"));
    qryWerkgevers->setObjectName(QStringLiteral("qryWerkgevers"));
}

QString ZemloDatabasePath() {
    return ProgramDirectory() + ZemloNaam(Belastingjaar::Jaar()) + QLatin1String(kDatabaseExtension);
}

TdmMain::~TdmMain() { CloseAll(); }

void TdmMain::CloseAll() {
    qryWerkgevers->Close();
    ADOConnectionQuelt->Close();
    ADOConnectionZemlo->Close();
}

// Runs after the main window closed, outside every error handler: an error is reported here and becomes
// the exit code instead of escaping.
int TdmMain::Shutdown() {
    CloseAll();
    if (!FOwnDatabaseOpened) return 0;
    FOwnDatabaseOpened = false;
    try {
        CompactJetDatabase(ZemloDatabasePath(), kJetEngineType, UnscramblePassword(QLatin1String(kScrambledPassword)),
                           QString(), false);
    } catch (const std::exception& e) {
        ShowUnhandledError(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

bool TdmMain::ConnectToZemloDatabase(TOrvADOConnection& connection, const QString& scrambledPassword,
                                     const QString& fullPath, int jaar) {
    return WithPrefix(QStringLiteral("ConnectToZemloDatabase: "), [&] {
        // A failed open leaves the connection unusable.
        auto failed = qScopeGuard([&] { MakeUnusable(connection); });
        connection.Close();
        const QString location = fullPath.isEmpty() ? ZemloDatabasePath() : fullPath;
        ConnectDatabase(connection, location, UnscramblePassword(scrambledPassword), QStringLiteral("Share Exclusive"));
        RequireZemloTables(connection.Handle(), location);
        EisJaarVanDatabase(&connection, location, jaar);
        if (&connection == ADOConnectionZemlo && connection.Connected() &&
            QFileInfo(location) == QFileInfo(ZemloDatabasePath()))
            FOwnDatabaseOpened = true;
        failed.dismiss();
        return connection.Connected();
    });
}

bool TdmMain::ConnectToQueltDatabase(const QString& databaseFile) {
    return WithPrefix(QStringLiteral("ConnectToQueltDatabase: "), [&] {
        auto unusable = qScopeGuard([&] { MakeUnusable(*ADOConnectionQuelt); });
        ADOConnectionQuelt->Close();
        ConnectDatabase(*ADOConnectionQuelt, databaseFile, UnscramblePassword(QLatin1String(kScrambledPassword)),
                        QStringLiteral("Share Deny None"));
        unusable.dismiss();
        return ADOConnectionQuelt->Connected();
    });
}

void SetWerkgeversSQL(TOrvQuery& query, const TFilter& filter) {
    const bool exclusiefProforma = filter.ExclusiefProforma();
    const qint64 werkgeverId = filter.WerkgeverId();
    const QList<qint64> concernIds = filter.ConcernId().isEmpty() ? QList<qint64>() : ConcernKeys(filter.ConcernId());
    const QString wageSumClause = LoonsomTeltMee(exclusiefProforma);
    const QString costClause = exclusiefProforma ? QStringLiteral(" and K.Proforma = False ") : QString();
    const auto wageSumOf = [&](const QString& employer) {
        return QStringLiteral("(select SUM(LS.Bedrag) from Loonsommen LS where LS.WerkgeverId = %1.WerkgeverId %2)")
            .arg(employer, wageSumClause);
    };
    const auto costsOf = [&](const QString& employer) {
        return QStringLiteral("(select SUM(K.Bedrag) from Kosten K, KostenTypen KT where K.WerkgeverId = "
                              "%1.WerkgeverId and K.KostenTypeId = KT.KostenTypeId and KT.TeltMee = True %2)")
            .arg(employer, costClause);
    };
    // One employer's row needs the sums of that employer and of its concern's members only.
    const QString employers =
        werkgeverId < 0 ? QString()
                        : QStringLiteral(" WHERE WG.WerkgeverId = :WerkgeverId OR WG.ConcernId = (SELECT W1.ConcernId "
                                         "FROM Werkgevers W1 WHERE W1.WerkgeverId = :WerkgeverId)");
    const QString totLoonsom = N(QStringLiteral("TotLoonsom"));
    const QString totKosten = N(QStringLiteral("TotKosten"));

    // Each employer's raw sums are computed once (materialised: the outer level names them many times),
    // and the concern totals are grouped over all employers, so a row filter never changes them.
    QString sql =
        QStringLiteral("WITH Sommen AS MATERIALIZED (SELECT WG.WerkgeverId, WG.ConcernId, WG.Loonheffingennummer, "
                       "WG.Naam, WG.Aangiftetijdvak, ") +
        wageSumOf(QStringLiteral("WG")) + QStringLiteral(" AS TotLoonsom, ") + costsOf(QStringLiteral("WG")) +
        QStringLiteral(" AS TotKosten FROM Werkgevers WG") + employers +
        QStringLiteral("), "
                       "ConcernTotalen AS MATERIALIZED (SELECT C2.ConcernId, C2.Naam, ") +
        N(QStringLiteral("SUM(TotLoonsom)")) + QStringLiteral(" as TotConcernLoonsom, ") +
        N(QStringLiteral("SUM(TotKosten)")) + QStringLiteral(" as TotConcernKosten, ") +
        N(QStringLiteral("MAX(TotLoonsom)")) +
        QStringLiteral(" as MaxConcernLoonsom FROM Concerns C2, Sommen WG2 WHERE C2.ConcernId = WG2.ConcernId "
                       "GROUP BY C2.ConcernId, C2.Naam) ");
    // Outer level: NULL sums become 0, the free space and the remaining free space are computed.
    sql += QStringLiteral("SELECT WerkgeverId, ConcernId, Loonheffingennummer, Naam, Aangiftetijdvak, Concern, ") +
           totLoonsom + QStringLiteral(" as TotLoonsom, ") + totKosten + QStringLiteral(" as TotKosten, ") +
           FreeSpaceOf(QStringLiteral("TotLoonsom"), totLoonsom) + QStringLiteral(" as TotVrijeRuimte, ") +
           QStringLiteral("IIF(ConcernId is NULL, ") + FreeSpaceOf(QStringLiteral("TotLoonsom"), totLoonsom) +
           QStringLiteral(" - ") + totKosten + QStringLiteral(", IIF(") + totLoonsom +
           QStringLiteral(" = MaxConcernLoonsom, TotConcernVrijeRuimte - TotConcernKosten, 0.0)) AS "
                          "TotRestVrijeRuimte, TotConcernLoonsom, TotConcernVrijeRuimte - TotConcernKosten as "
                          "TotConcernRestVrijeRuimte, TotConcernVrijeRuimte, TotConcernKosten, MaxConcernLoonsom ");
    sql += QStringLiteral(" FROM (SELECT S.*, C.Naam AS Concern, ") +
           FreeSpaceOf(QStringLiteral("C.TotConcernLoonsom"), QStringLiteral("C.TotConcernLoonsom")) +
           QStringLiteral(" as TotConcernVrijeRuimte, C.TotConcernKosten, C.MaxConcernLoonsom, C.TotConcernLoonsom "
                          "FROM Sommen S LEFT OUTER JOIN ConcernTotalen C ON S.ConcernId = C.ConcernId) ");

    // The row filters choose rows at the outer level only. Should both be present, the second joins the
    // first with AND instead of a second WHERE.
    QString where = QStringLiteral("\n WHERE ");
    QStringList concernParameters;
    for (int i = 0; i < concernIds.size(); ++i) concernParameters.append(QStringLiteral(":ConcernId%1").arg(i));
    if (!concernIds.isEmpty()) {
        sql += where + QStringLiteral("ConcernId in (") + concernParameters.join(QLatin1String(", ")) + u')';
        where = QStringLiteral("\n AND ");
    }
    if (werkgeverId >= 0) sql += where + QStringLiteral("WerkgeverId in (:WerkgeverId)");
    query.SetSQL(sql);
    for (int i = 0; i < concernIds.size(); ++i)
        query.ParamByName(concernParameters[i].mid(1)).SetAsInteger(concernIds[i]);
    if (werkgeverId >= 0) query.ParamByName(QStringLiteral("WerkgeverId")).SetAsInteger(werkgeverId);
}

void TdmMain::OpenWerkgevers(const TFilter& filter) {
    WithPrefix(Prefix("OpenWerkgevers"), [&] {
        WithPrefix(QStringLiteral("CloseIfActive: "), [&] { qryWerkgevers->Close(); });
        SetWerkgeversSQL(*qryWerkgevers, filter);
        qryWerkgevers->Open();
    });
}
