/*
 * Builds and runs the program's main window. It has a control bar with the logo and four buttons,
 * a menu bar that holds all functions as actions, and the employer grid with its totals, filled
 * from the main data module's employer query. The constructor creates the actions before the menus
 * and the bar that use them. Initialize then creates the data module, opens the own database, sets
 * the selection colour, fills the grid and runs the start-up imports and the conversion, and it
 * ends the program on any failure. Functions that change data reload or rebuild the grid and call
 * EnableDisable, which keeps the actions in step with the rows, the payroll mode and the filter.
 * Closing asks for confirmation, unless start-up threw, and puts the user's selection colour back.
 */
#include "overview/fMain.h"

#include "controls/HelpViewer.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/HelpFile.h"
#include "core/OrvMessages.h"
#include "core/ZemloMBox.h"
#include "core/dMain.h"
#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "core/uGlobals.h"
#include "core/uUtils.h"
#include "exchange/uQueltExport.h"
#include "exchange/uQueltImport.h"
#include "exchange/uZemloImport.h"
#include "exchangeui/fQueltKoppeling.h"
#include "exchangeui/fZemloImport.h"
#include "exchangeui/uStartUitwisseling.h"
#include "maintenance/fAuditfileImport.h"
#include "maintenance/fFilWerkgevers.h"
#include "maintenance/fMutWerkgever.h"
#include "maintenance/fSelConcerns.h"
#include "maintenance/fSelKostencategorieen.h"
#include "overview/Logo.h"
#include "overview/fAbout.h"
#include "overview/fRapportage.h"
#include "platform/ProgramDirectory.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QScopeGuard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

ORV_METHOD_PREFIXES(TfrmMain)

namespace {
// Adding the action to the window makes its shortcut work while the window is active, even for
// actions that no menu shows.
QAction* Action(QWidget* owner, const char* name, const QString& caption) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    owner->addAction(action);
    return action;
}

// A key of SelSysColor is a colour only when it is digits whose value is below 2^32.
std::optional<quint32> StoredColor(const QString& text) {
    // Empty text, any non-digit (a sign included) and more than 10 characters are turned down
    // before conversion, so the conversion cannot overflow. For example, 4294967295 passes, while
    // 4294967296 and 9999999999 fail the range check.
    if (text.isEmpty() || text.size() > 10) return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    const qulonglong value = text.toULongLong();
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return quint32(value);
}

void SetHighlight(const QColor& color) {
    QPalette palette = QApplication::palette();
    // Both the active and the inactive group are set, so the selection keeps the colour when the
    // window loses focus.
    palette.setColor(QPalette::Active, QPalette::Highlight, color);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, color);
    QApplication::setPalette(palette);
}
}

void AddWerkgeverColumns(TOrvDBSortGrid& grid) {
    // The arguments are caption, field, width and, for the three totals, a display format with
    // thousands grouping and two decimals. The widths add up to 1144 in the 1180-wide window.
    const QString amount = QStringLiteral("#,##0.00");
    grid.Columns().Add(QStringLiteral("Loonheffingennummer"), QStringLiteral("Loonheffingennummer"), 160);
    grid.Columns().Add(QStringLiteral("Werkgever"), QStringLiteral("Naam"), 344);
    grid.Columns().Add(QStringLiteral("Concern"), QStringLiteral("Concern"), 220);
    grid.Columns().Add(QStringLiteral("Vrije ruimte"), QStringLiteral("TotVrijeRuimte"), 140, amount);
    grid.Columns().Add(QStringLiteral("Kosten"), QStringLiteral("TotKosten"), 140, amount);
    grid.Columns().Add(QStringLiteral("Restant vrije ruimte"), QStringLiteral("TotRestVrijeRuimte"), 140, amount);
}

TfrmMain::TfrmMain(QWidget* owner) : TBaseForm(owner) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(PavendaNaam(Belastingjaar::Jaar()));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(680, 380);
    resize(1180, 787);
    SetHelpContext(3);

    // Every action has to exist before BuildMenus and BuildControlBar, which add the actions to
    // menus and bind buttons to them.
    acWerkgeverWijzigen = Action(this, "acWerkgeverWijzigen", QStringLiteral("&Werkgever wijzigen"));
    acWerkgeverToevoegen = Action(this, "acWerkgeverToevoegen", QStringLiteral("&Werkgever toevoegen"));
    acWerkgeverVerwijderen = Action(this, "acWerkgeverVerwijderen", QStringLiteral("&Werkgever verwijderen"));
    acConcerns = Action(this, "acConcerns", QStringLiteral("&Concerns"));
    acKostencategorieen = Action(this, "acKostencategorieen", QStringLiteral("Kosten&categorieën"));
    acFilter = Action(this, "acFilter", QStringLiteral("&Filter selectie"));
    acFilterUit = Action(this, "acFilterUit", QStringLiteral("Filter &uitzetten"));
    acQueltKoppeling = Action(this, "acQueltKoppeling", QStringLiteral("&Quelt koppeling"));
    acExporteerKosten = Action(this, "acExporteerKosten", QStringLiteral("&Exporteer kosten"));
    acImporteerWerkgevers = Action(this, "acImporteerWerkgevers", QStringLiteral("Importeer &werkgevers"));
    acImporteerLoonsommen = Action(this, "acImporteerLoonsommen", QStringLiteral("Importeer &loonsommen"));
    acConversie = Action(this, "acConversie", QStringLiteral("Conversie"));
    acAuditfileImporteren = Action(this, "acAuditfileImporteren", QStringLiteral("&Auditfile importeren"));
    acServiceInformatie = Action(this, "acServiceInformatie", QStringLiteral("Service &informatie"));
    acZemloHelp = Action(this, "acZemloHelp", QStringLiteral("Zemlo &help"));
    acAfsluiten = Action(this, "acAfsluiten", QStringLiteral("Af&sluiten"));
    // In this window F1 opens the help's first topic ("Zemlo help"), not the window's own topic.
    acHelp->setShortcut(QKeySequence());
    acZemloHelp->setShortcut(QKeySequence(Qt::Key_F1));
    acZemloHelp->setShortcutContext(Qt::WindowShortcut);

    // The employer actions use a plain connect because OpenWerkgeverWindow wraps its own work in
    // GuardUiAction with its own error text.
    connect(acWerkgeverWijzigen, &QAction::triggered, this, [this] { OpenWerkgeverWindow(mdEdit); });
    connect(acWerkgeverToevoegen, &QAction::triggered, this, [this] { OpenWerkgeverWindow(mdInsert); });
    connect(acWerkgeverVerwijderen, &QAction::triggered, this, [this] { OpenWerkgeverWindow(mdDelete); });
    ConnectGuarded(acFilter, &QAction::triggered, this, [this] { acFilterExecute(); });
    ConnectGuarded(acFilterUit, &QAction::triggered, this, [this] { acFilterUitExecute(); });
    ConnectGuarded(acServiceInformatie, &QAction::triggered, this,
                   QStringLiteral("Fout bij openen service informatie scherm: "),
                   [this] { acServiceInformatieExecute(); });
    ConnectGuarded(acConcerns, &QAction::triggered, this, QStringLiteral("Fout bij openen concerns scherm: "), [this] {
        // The window exists only for its modal exec. The list is reloaded after exec returns.
        TfrmSelConcerns concerns(this, FdmMain->ADOConnectionZemlo);
        concerns.Initialize();
        concerns.exec();
        // Renamed and deleted concerns show in the employer list.
        WerkgeversBijwerken();
    });
    ConnectGuarded(acKostencategorieen, &QAction::triggered, this,
                   QStringLiteral("Fout bij openen kostencategorieën scherm: "), [this] {
                       TfrmSelKostencategorieen kostencategorieen(this, FdmMain->ADOConnectionZemlo);
                       kostencategorieen.Initialize();
                       kostencategorieen.exec();
                   });
    ConnectGuarded(acZemloHelp, &QAction::triggered, this, [] { ShowHelpTopic(1); });
    // Closing goes through closeEvent, so the menu item also gets the confirmation question.
    connect(acAfsluiten, &QAction::triggered, this, &QWidget::close);
    // The payroll functions let their errors reach the default error handler, with the action's name in front.
    ConnectGuarded(acQueltKoppeling, &QAction::triggered, this, [this] { acQueltKoppelingExecute(); });
    ConnectGuarded(acImporteerWerkgevers, &QAction::triggered, this, [this] { acImporteerWerkgeversExecute(); });
    ConnectGuarded(acImporteerLoonsommen, &QAction::triggered, this, [this] { acImporteerLoonsommenExecute(); });
    ConnectGuarded(acExporteerKosten, &QAction::triggered, this, [this] { acExporteerKostenExecute(); });
    ConnectGuarded(acConversie, &QAction::triggered, this, QStringLiteral("Fout bij openen conversie scherm: "),
                   [this] {
                       OpenZemloConversie();
                       WerkgeversBijwerken();
                   });
    // The auditfile's costs for the current employer; its row stays current in the rebuilt list.
    ConnectGuarded(acAuditfileImporteren, &QAction::triggered, this,
                   QStringLiteral("Fout bij importeren van de auditfile: "), [this] {
                       const qint64 key = HuidigeWerkgeverId();
                       // -1 means there is no current row. When the import returns false, the list
                       // is left as it is.
                       if (key == -1 || !ImporteerAuditfile(this, *FdmMain->ADOConnectionZemlo, key)) return;
                       WerkgeversBijwerken();
                       dbgridWG->FindKey(QStringLiteral("WerkgeverId"), key);
                   });
    // The report starts with the provisional amounts as the list shows them.
    acRapportage = Action(this, "acRapportage", QStringLiteral("&Rapportage"));
    ConnectGuarded(acRapportage, &QAction::triggered, this, QStringLiteral("Fout bij openen rapportage scherm: "),
                   [this] {
                       TfrmRapportage rapportage(this);
                       rapportage.Initialize(FdmMain->ADOConnectionZemlo, FFilter.ExclusiefProforma());
                       rapportage.exec();
                   });

    // The layout has to exist before BuildMenus, which installs the menu bar through layout().
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenus();
    BuildControlBar();
    layout->addWidget(pnlControlBar);

    auto* gridPanel = new QFrame(this);
    gridPanel->setObjectName(QStringLiteral("pnlGrid"));
    gridPanel->setFrameShape(QFrame::StyledPanel);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    dbgridWG = new TOrvDBSortGrid(gridPanel);
    dbgridWG->setObjectName(QStringLiteral("dbgridWG"));
    dbgridWG->SetDefaultRowHeight(21);
    gridLayout->addWidget(dbgridWG);
    // The stretch factor of 1 gives the grid all the height that the control bar and the status
    // bar leave.
    layout->addWidget(gridPanel, 1);
    dsWerkgevers = new TDataSource(this);
    dsWerkgevers->setObjectName(QStringLiteral("dsWerkgevers"));
    dbgridWG->SetDataSource(dsWerkgevers);
    // A double click edits the current employer. Key presses go to GridKeyDown, which sets the key
    // to 0 when it handles it.
    dbgridWG->OnDoubleClick = [this](TOrvDBSortGrid*) { OpenWerkgeverWindow(mdEdit); };
    dbgridWG->OnKeyDown = [this](TOrvDBSortGrid*, int& key, Qt::KeyboardModifiers) { GridKeyDown(key); };

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::BuildMenus() {
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu"));
    // setMenuBar places the bar above every other layout item, so the control bar added later
    // still sits below it.
    layout()->setMenuBar(menuBar);
    // Separators that would stand first, last or next to another are not shown (collapsible separators).
    QMenu* beheer = menuBar->addMenu(QStringLiteral("&Beheer"));
    beheer->setObjectName(QStringLiteral("mnBeheer"));
    beheer->addAction(acConcerns);
    beheer->addAction(acKostencategorieen);
    beheer->addSeparator();
    beheer->addAction(acWerkgeverWijzigen);
    beheer->addAction(acWerkgeverToevoegen);
    beheer->addAction(acWerkgeverVerwijderen);
    beheer->addSeparator();
    beheer->addAction(acAfsluiten);
    QMenu* functies = menuBar->addMenu(QStringLiteral("&Functies"));
    functies->setObjectName(QStringLiteral("mnFuncties"));
    functies->addAction(acQueltKoppeling);
    functies->addSeparator();
    functies->addAction(acExporteerKosten);
    functies->addSeparator();
    functies->addAction(acImporteerWerkgevers);
    functies->addAction(acImporteerLoonsommen);
    functies->addSeparator();
    functies->addAction(acConversie);
    functies->addAction(acAuditfileImporteren);
    functies->addSeparator();
    functies->addAction(acRapportage);
    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnHelp"));
    help->addAction(acZemloHelp);
    help->addSeparator();
    help->addAction(acServiceInformatie);
    // When EnableDisable hides the payroll actions, Functies shows Conversie, Auditfile
    // importeren, one separator and Rapportage. The leading separators are dropped and the
    // adjacent ones merge into one.
    for (QMenu* menu : {beheer, functies, help}) menu->setSeparatorsCollapsible(true);
}

void TfrmMain::BuildControlBar() {
    pnlControlBar = new QFrame(this);
    pnlControlBar->setObjectName(QStringLiteral("pnlControlBar"));
    pnlControlBar->setFixedHeight(92);
    pnlControlBar->setMinimumHeight(65);
    pnlControlBar->setAutoFillBackground(true);
    QPalette white = pnlControlBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlControlBar->setPalette(white);
    auto* bar = new QHBoxLayout(pnlControlBar);
    bar->setContentsMargins(12, 6, 8, 4);

    imLogo = new QLabel(pnlControlBar);
    imLogo->setObjectName(QStringLiteral("imLogo"));
    imLogo->setPixmap(PavendaLogo(QSize(300, 64)));
    bar->addWidget(imLogo, 0, Qt::AlignVCenter);
    bar->addStretch(1);

    auto* buttons = new QWidget(pnlControlBar);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    // Four 116-wide buttons plus three 5-pixel gaps take 479 of the 485 pixels.
    buttons->setFixedWidth(485);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout();
    row->setSpacing(5);
    // Each call adds its button to the row, so the order of the four calls below is the order on
    // screen.
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new TOrvButton(buttons);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setFixedSize(116, 54);
        StyleAsPictureButton(b);
        row->addWidget(b);
        return b;
    };
    btnWerkgever = button("btnWerkgever", QStringLiteral("&Werkgever"));
    btnFilter = button("btnFilter", QStringLiteral("&Filter selectie"));
    btnFilterUit = button("btnFilterUit", QStringLiteral("Filter &uitzetten"));
    btnAfsluiten = button("btnAfsluiten", QStringLiteral("&Afsluiten"));
    column->addLayout(row);
    lblFiltered = new QLabel(buttons);
    lblFiltered->setObjectName(QStringLiteral("lblFiltered"));
    lblFiltered->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(lblFiltered);
    bar->addWidget(buttons, 0, Qt::AlignVCenter);

    BindButtonToAction(btnWerkgever, acWerkgeverWijzigen);
    BindButtonToAction(btnFilter, acFilter);
    BindButtonToAction(btnFilterUit, acFilterUit);
    BindButtonToAction(btnAfsluiten, acAfsluiten);
    // As on Windows the menu bar's accelerators win: a letter that a menu title and a button share opens the
    // menu at every press, where Qt would alternate between the two.
    const QList<QAction*> menus = findChild<QMenuBar*>(QStringLiteral("MainMenu"))->actions();
    for (TOrvButton* b : {btnWerkgever, btnFilter, btnFilterUit, btnAfsluiten})
        for (const QAction* menu : menus)
            if (QKeySequence::mnemonic(menu->text()) == b->shortcut()) b->setShortcut(QKeySequence());
}

void TfrmMain::showEvent(QShowEvent* event) {
    TBaseForm::showEvent(event);
    // Only the first show centres the window. Later shows leave it where it is.
    if (FCentred) return;
    FCentred = true;
    // Take a 1180 x 787 window on a 1920 x 1040 available area at the origin. The centres are
    // (959, 519) and (589, 393), so the window moves to (370, 126).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The clerk starts in the list: typing searches it, Enter and Insert open the employer window.
    dbgridWG->SetFocus();
}

void TfrmMain::Initialize() {
    // Whatever goes wrong during start-up, of whatever kind, ends the program with the one message.
    const auto failed = [this](const QString& message) {
        ShowError(QStringLiteral("Initialisatie"),
                  QStringLiteral("De volgende fout is opgetreden tijdens initialisatie. Het programma wordt "
                                 "beëindigd: \r\r") +
                      message);
        close();
    };
    try {
        TBaseForm::Initialize();
        SetApplicationHelpFile(PlaceHelpFile(ProgramDirectory(), GetWindowsTempDirectory()));
        MessageTeksten.Application = QStringLiteral("Pavenda");
        // FdmMain is null until this point. RestoreSelectionColor and acServiceInformatieExecute
        // check for null because of that.
        FdmMain = std::make_unique<TdmMain>();
        dsWerkgevers->SetDataSet(FdmMain->qryWerkgevers);
        // Without the own database there is nothing to lose: closing asks nothing.
        auto notOpened = qScopeGuard([this] { FSluitZonderVraag = true; });
        // The guard fires only if the connect call throws. The flag is then set before the catch
        // below closes the window, so no question is asked. A normal return, true or false,
        // dismisses the guard.
        const bool opened =
            FdmMain->ConnectToZemloDatabase(*FdmMain->ADOConnectionZemlo, QLatin1String(kScrambledPassword), QString());
        notOpened.dismiss();
        if (!opened) {
            close();
            return;
        }
        // The order matters. The colour is stored through the now open connection, the grid must
        // be filled before the start-up imports check it for rows, and EnableDisable comes last so
        // it reflects their outcome.
        ApplySelectionColor();
        SetupWerkgeversGrid();
        QueltImportsBijStart();
        ConversieBijStart();
        EnableDisable();
    } catch (const std::exception& e) {
        failed(QString::fromUtf8(e.what()));
    } catch (...) {
        failed(QStringLiteral("Onbekende fout."));
    }
}

// Within the program selected rows and cells use the program's colour; the user's own colour is kept under
// SelSysColor so it is put back on exit.
void TfrmMain::ApplySelectionColor() {
    const QColor current = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // If the highlight already is the program's colour, nothing is written and any colour stored
    // earlier stays. For example, a highlight of 0xFF3399FF is stored as 3381759, with the alpha
    // byte masked off.
    if (current != kSelectionColor)
        SetDBParamValue(FdmMain->ADOConnectionZemlo, QStringLiteral("SelSysColor"),
                        QString::number(current.rgb() & 0xFFFFFF));
    SetHighlight(kSelectionColor);
}

void TfrmMain::RestoreSelectionColor() {
    // Without the data module or a connected database there is nothing to read, and the current
    // palette stays as it is.
    if (!FdmMain || !FdmMain->ADOConnectionZemlo->Connected()) return;
    const auto stored = StoredColor(GetDBParamValue(FdmMain->ADOConnectionZemlo, QStringLiteral("SelSysColor")));
    // A missing or unreadable value leaves the program's colour in place. fromRgb gives the stored
    // colour full opacity.
    if (stored) SetHighlight(QColor::fromRgb(*stored & 0xFFFFFF));
}

void TfrmMain::SetupWerkgeversGrid() {
    WithPrefix(Prefix("SetupWerkgeversGrid"), [&] {
        // OpenWerkgevers applies the current filter, and the data source is bound to the query
        // again on each call.
        FdmMain->OpenWerkgevers(FFilter);
        dsWerkgevers->SetDataSet(FdmMain->qryWerkgevers);
        // The columns are added only on the first call. Later calls keep them.
        if (dbgridWG->Columns().Count() == 0) AddWerkgeverColumns(*dbgridWG);
        dbgridWG->FetchAllRows();
        // A fetch keeps the list's sort order; only another order needs a second sort.
        if (dbgridWG->SortFieldName().compare(QLatin1String("Naam"), Qt::CaseInsensitive) != 0 ||
            dbgridWG->SortDirection() != sdAscending)
            dbgridWG->Sort(QStringLiteral("Naam"), sdAscending);
        dbgridWG->SetCursorHome();
    });
}

void TfrmMain::WerkgeversBijwerken() {
    WithPrefix(Prefix("WerkgeversBijwerken"), [&] {
        TWaitCursor wait;
        // Closing and reopening runs the query again as it was last opened, filter included. This
        // method adds no columns and does not sort.
        FdmMain->qryWerkgevers->Close();
        FdmMain->qryWerkgevers->Open();
        dbgridWG->Refresh();
        EnableDisable();
    });
}

void TfrmMain::EnableDisable() {
    WithPrefix(Prefix("EnableDisable"), [&] {
        // Changing, deleting and importing an auditfile need a current employer. Adding is always
        // possible.
        const bool rows = !dbgridWG->IsEmpty();
        acWerkgeverWijzigen->setEnabled(rows);
        acWerkgeverVerwijderen->setEnabled(rows);
        acAuditfileImporteren->setEnabled(rows);
        acWerkgeverToevoegen->setEnabled(true);
        for (QAction* payroll : {acQueltKoppeling, acExporteerKosten, acImporteerWerkgevers, acImporteerLoonsommen})
            payroll->setVisible(QueltStart);
        UpdateFiltered();
    });
}

void TfrmMain::UpdateFiltered() {
    WithPrefix(Prefix("UpdateFiltered"),
               [&] { lblFiltered->setText(FFilter.Count() > 0 ? QStringLiteral("(Filter actief) ") : QString()); });
}

qint64 TfrmMain::HuidigeWerkgeverId() const {
    // Row() - 1 is the dataset row, so grid row 1 is dataset row 0. An empty grid or a row below 1
    // gives -1. FieldIndexOrRaise throws if the query has no WerkgeverId.
    if (dbgridWG->IsEmpty() || dbgridWG->Row() < 1) return -1;
    const TDataSet& rows = *dbgridWG->DataSet();
    return rows.Value(dbgridWG->Row() - 1, rows.FieldIndexOrRaise(QStringLiteral("WerkgeverId"))).toLongLong();
}

void TfrmMain::OpenWerkgeverWindow(TMode mode) {
    GuardUiAction(QStringLiteral("Fout bij openen het Werkgever-mutatiescherm"), [&] {
        TWaitCursor wait;
        // An insert starts with -1 and gets its key back from the window through
        // ExecWerkgeverWindow.
        qint64 key = -1;
        if (mode != mdInsert) {
            key = HuidigeWerkgeverId();
            // Without a current row there is no employer to open.
            if (key == -1) return;
        }
        ExecWerkgeverWindow(mode, key);
        // The rebuilt grid is sorted on name with the cursor on the first row. FindKey then moves
        // the cursor to the employer that was just edited or added.
        SetupWerkgeversGrid();
        dbgridWG->FindKey(QStringLiteral("WerkgeverId"), key);
        dbgridWG->ClearIncrementalSearch();
        EnableDisable();
    });
}

void TfrmMain::ExecWerkgeverWindow(TMode mode, qint64& key) {
    TfrmMutWerkgever window(this, FdmMain->ADOConnectionZemlo);
    window.Initialize(mode, key);
    window.exec();
    // key is in and out. After exec it holds the window's key value, which FindKey uses
    // afterwards.
    key = window.KeyWaarde();
}

void TfrmMain::acFilterExecute() {
    // The filter window gets FFilter by pointer. Whatever it leaves there is what
    // SetupWerkgeversGrid applies.
    TfrmFilWerkgevers filter(this, &FFilter, FdmMain->ADOConnectionZemlo);
    filter.Initialize();
    if (TModalResult(filter.exec()) == TModalResult::mrOk) {
        // OK with nothing chosen switches the filter off.
        if (filter.Filtered())
            SetupWerkgeversGrid();
        else
            acFilterUitExecute();
    }
    // This runs after any result, cancel included, so the filter label matches FFilter.
    EnableDisable();
}

// In payroll mode with a link: a first start takes the payroll's employers, and every start with employers
// their wage sums, each after its own question.
void TfrmMain::QueltImportsBijStart() {
    if (!QueltStart || GetQueltKoppeling(FdmMain->ADOConnectionZemlo).isEmpty()) return;
    if (dbgridWG->IsEmpty()) {
        TWerkgeversImport werkgevers(*FdmMain);
        StartQueltUitwisseling(werkgevers);
        WerkgeversBijwerken();
    }
    // Checked again after the employer import. On a first start that brought in employers, the
    // wage sums follow at once.
    if (!dbgridWG->IsEmpty()) {
        TLoonsommenImport loonsommen(*FdmMain);
        StartQueltUitwisseling(loonsommen);
        WerkgeversBijwerken();
    }
}

// A database prepared for the new year carries the marker: the conversion is offered once, whatever the
// answer. The marker goes before the window opens, so an error in the window does not bring the question back.
void TfrmMain::ConversieBijStart() {
    WithPrefix(Prefix("ConversieBijStart"), [&] {
        TOrvADOConnection* zemlo = FdmMain->ADOConnectionZemlo;
        // Only the exact value "Y" offers the conversion. Any other value or no value skips it.
        if (GetDBParamValue(zemlo, QLatin1String(kParamZemloConversie)) != QLatin1String("Y")) return;
        const TModalResult antwoord =
            ZemloQuestion(QStringLiteral("Wilt u de door u toegevoegde of aangepaste concerns, "
                                         "werkgevers en kostencategorieën vanuit %1 overnemen?")
                              .arg(VorigeEditie()),
                          false);
        DeleteDBParam(zemlo, QLatin1String(kParamZemloConversie));
        if (antwoord != TModalResult::mrYes) return;
        OpenZemloConversie();
        WerkgeversBijwerken();
    });
}

void TfrmMain::OpenZemloConversie() {
    WithPrefix(Prefix("OpenZemloConversie"), [&] {
        TfrmZemloImport conversie(this);
        conversie.SetDataModule(FdmMain.get());
        conversie.Initialize();
        conversie.exec();
    });
}

void TfrmMain::OpenQueltKoppeling() {
    WithPrefix(Prefix("OpenQueltKoppeling"), [&] {
        TfrmQueltKoppeling koppeling(this);
        koppeling.SetADOConnection(FdmMain->ADOConnectionZemlo);
        koppeling.Initialize();
        koppeling.exec();
    });
}

void TfrmMain::acQueltKoppelingExecute() {
    WithPrefix(Prefix("acQueltKoppelingExecute"), [&] {
        OpenQueltKoppeling();
        WerkgeversBijwerken();
    });
}

void TfrmMain::acImporteerWerkgeversExecute() {
    WithPrefix(Prefix("acImporteerWerkgeversExecute"), [&] {
        TWerkgeversImport werkgevers(*FdmMain);
        StartQueltUitwisseling(werkgevers);
        WerkgeversBijwerken();
    });
}

void TfrmMain::acImporteerLoonsommenExecute() {
    WithPrefix(Prefix("acImporteerLoonsommenExecute"), [&] {
        TLoonsommenImport loonsommen(*FdmMain);
        StartQueltUitwisseling(loonsommen);
        WerkgeversBijwerken();
    });
}

void TfrmMain::acExporteerKostenExecute() {
    WithPrefix(Prefix("acExporteerKostenExecute"), [&] {
        TKostenExport kosten(*FdmMain);
        StartQueltUitwisseling(kosten);
        WerkgeversBijwerken();
    });
}

void TfrmMain::acFilterUitExecute() {
    FFilter.Clear();
    SetupWerkgeversGrid();
    EnableDisable();
}

void TfrmMain::acServiceInformatieExecute() {
    TfrmAbout about(this);
    // FdmMain is null if start-up failed before creating it. The window then gets no connection.
    about.Initialize(FdmMain ? FdmMain->ADOConnectionZemlo : nullptr);
    about.exec();
}

void TfrmMain::GridKeyDown(int& key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenWerkgeverWindow(mdEdit);
        break;
    case Qt::Key_Insert:
        OpenWerkgeverWindow(mdInsert);
        break;
    case Qt::Key_Delete:
        OpenWerkgeverWindow(mdDelete);
        break;
    case Qt::Key_F5:
        WerkgeversBijwerken();
        break;
    default:
        return;
    }
    // Setting the key to 0 marks it as handled for the grid. Other keys return unchanged and reach
    // the grid's own handling.
    key = 0;
}

// A reject goes through close(), so closeEvent's question and the colour restore apply instead of
// a plain rejection.
void TfrmMain::reject() { close(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!FSluitZonderVraag &&
        AskQuestion(QStringLiteral("Afsluiten"), QStringLiteral("Weet u zeker dat u het programma wilt verlaten?"),
                    false) != TModalResult::mrYes) {
        event->ignore();
        return;
    }
    // The colour is put back only when the close goes ahead. An ignored close returns before this
    // point, and FClosed stays unset.
    GuardUiAction([&] { RestoreSelectionColor(); });
    FClosed = true;
    event->accept();
}
