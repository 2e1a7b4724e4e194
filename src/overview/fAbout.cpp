/*
 * Builds the fixed-size information window. A white panel holds the logo, the tax-year and version
 * labels, the database version, a website link, the program directory and a read-only pink
 * disclaimer, with an Ok button centred below the panel. The constructor places everything at
 * fixed positions and leaves the build, database and directory labels empty or at a placeholder.
 * Initialize fills those labels from the tax year, a database parameter and the program directory,
 * so it has to run before the window is shown. Clicking the link opens the website through the
 * desktop's default handler.
 */
#include "overview/fAbout.h"

#include "controls/OrvComp.h"
#include "core/OrvMessages.h"
#include "core/uBelastingjaar.h"
#include "core/uUtils.h"
#include "overview/Logo.h"
#include "platform/ProgramDirectory.h"
#include "support/OrvErrors.h"

#include <QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

ORV_METHOD_PREFIXES(TfrmAbout)

namespace {
// %1: the edition's name.
const char* const kDisclaimer =
    "%1 berekent de vrije ruimte van de werkkostenregeling op basis van de gegevens die u "
    "vastlegt of inleest. De uitkomsten zijn een hulpmiddel bij uw administratie en geen fiscaal advies. "
    "Controleer de berekening en de gebruikte bedragen voordat u ze in een loonaangifte verwerkt. "
    "De maker is niet aansprakelijk voor schade door onjuiste invoer of onjuist gebruik van het programma.";

// Creates a label owned by the parent, so Qt deletes it with the parent. The label gets its object
// name and a fixed geometry, since the panel uses no layout.
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

}

TfrmAbout::TfrmAbout(QWidget* owner) : TBaseForm(owner) {
    WithPrefix(Prefix("Create"), [&] {
        setObjectName(QStringLiteral("frmAbout"));
        setWindowTitle(QStringLiteral("Over ") + PavendaNaam(Belastingjaar::Jaar()));
        setFixedSize(411, 379);
        SetHelpContext(16);

        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("pnlAbout"));
        panel->setGeometry(0, 0, 411, 327);
        panel->setAutoFillBackground(true);
        QPalette white = panel->palette();
        white.setColor(QPalette::Window, Qt::white);
        panel->setPalette(white);

        imLogo = Label(panel, "imLogo", QString(), QRect(12, 12, 230, 56));
        // The logo is drawn at the label's own 230 x 56 size, which gives a tile of 52 pixels.
        imLogo->setPixmap(PavendaLogo(imLogo->size()));
        lblZemlo = Label(panel, "lblZemlo", QStringLiteral("Zemlo ") + QString::number(Belastingjaar::Jaar()),
                         QRect(12, 80, 200, 18));
        QFont bold = lblZemlo->font();
        bold.setBold(true);
        lblZemlo->setFont(bold);
        lblBuild = Label(panel, "lblBuild", QString(), QRect(220, 80, 180, 18));
        lblDb = Label(panel, "lblDb", QString(), QRect(12, 100, 200, 18));
        lblDatabaseVersie =
            Label(panel, "lblDatabaseVersie", QStringLiteral("Niet geinstalleerd"), QRect(220, 100, 180, 18));
        lblWebTekst = Label(panel, "lblWebTekst", QStringLiteral("Zemlo website: "), QRect(12, 126, 130, 18));
        lblWebsite =
            Label(panel, "lblWebsite",
                  QStringLiteral("<a href=\"%1\" style=\"color:blue\">%1</a>").arg(QLatin1String(kPavendaWebsite)),
                  QRect(150, 126, 250, 18));
        lblWebsite->setCursor(Qt::PointingHandCursor);
        // The label does not open links itself, because external links are off by default.
        // linkActivated passes the href, which the handler ignores and opens the constant address
        // instead.
        ConnectGuarded(lblWebsite, &QLabel::linkActivated, this, [this] { lblWebsiteClick(); });
        lblDirectoryTekst =
            Label(panel, "lblDirectoryTekst", QStringLiteral("Programmadirectory: "), QRect(12, 148, 135, 18));
        lblDirectory = Label(panel, "lblDirectory", QString(), QRect(150, 148, 250, 36));
        lblDirectory->setWordWrap(true);
        lblDirectory->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette blue = lblDirectory->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        lblDirectory->setPalette(blue);
        Label3 = Label(panel, "Label3", QStringLiteral("Pavenda"), QRect(12, 190, 200, 18));

        memoServiceInfo = new QPlainTextEdit(panel);
        memoServiceInfo->setObjectName(QStringLiteral("memoServiceInfo"));
        memoServiceInfo->setGeometry(12, 212, 387, 105);
        memoServiceInfo->setReadOnly(true);
        // The %1 in the disclaimer takes the edition's name for the current tax year, the same
        // name the window title uses.
        memoServiceInfo->setPlainText(QString::fromUtf8(kDisclaimer).arg(PavendaNaam(Belastingjaar::Jaar())));
        QPalette pink = memoServiceInfo->palette();
        pink.setColor(QPalette::Base, QColor(0xFF, 0xCF, 0xCF));
        memoServiceInfo->setPalette(pink);

        btnOk = new TOrvButton(this);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        btnOk->SetCaption(QStringLiteral("Ok"));
        // (411 - 110) / 2 = 150 centres the 110-wide button in the 411-wide window. The button
        // sits in the 52-pixel strip below the 327-high panel.
        btnOk->setGeometry((411 - 110) / 2, 335, 110, 34);
        StyleAsPictureButton(btnOk);
        btnOk->SetModalResult(TModalResult::mrOk);
        btnOk->setFocus();  // Enter closes the window
    });
}

// The error prefix is "FormActivate". The base Initialize runs first. The database version is the
// DB_VERSIE parameter read through the given connection.
void TfrmAbout::Initialize(TOrvADOConnection* connection) {
    WithPrefix(Prefix("FormActivate"), [&] {
        TBaseForm::Initialize();
        lblBuild->setText(QStringLiteral("Versie %1.1").arg(Belastingjaar::Jaar()));
        lblDb->setText(QStringLiteral("Database"));
        lblDatabaseVersie->setText(QStringLiteral("Versie ") +
                                   GetDBParamValue(connection, QStringLiteral("DB_VERSIE")));
        lblDirectory->setText(ProgramDirectory());
    });
}

void TfrmAbout::lblWebsiteClick() {
    WithPrefix(Prefix("lblWebsiteClick"), [&] { QDesktopServices::openUrl(QUrl(QLatin1String(kPavendaWebsite))); });
}
