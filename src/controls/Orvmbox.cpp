/*
 * Shows the program's message window: a red-striped pink panel with a bold title, a message memo
 * that grows with its text up to 25 lines, a details memo behind a "Details" link, and up to three
 * buttons chosen by a button set. ShowMessageForm creates the form, Prepare fills and sizes it,
 * and the modal run returns the chosen result. showEvent refits the message once the layout is
 * final and focuses the active button. The details can be copied or printed, to a PDF file when
 * one is set. TMessageDialogPresenter routes message requests here or to a plain error box.
 */
#include "controls/Orvmbox.h"

#include "controls/OrvComp.h"
#include "platform/Clock.h"

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
const QColor kTitleColor(224, 46, 52);
const QColor kBarColor(224, 46, 52);
const QColor kBackgroundColor(255, 207, 207);
constexpr int kDesignWidth = 373;
constexpr int kDesignHeight = 392;
constexpr int kDetailsHeight = 150;
constexpr int kLineHeight = 17;
constexpr int kMaxLines = 25;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 34;
constexpr int kPrintPieceLength = 80;

// When set through SetMessagePrintFile, Print writes a PDF to this file instead of using the
// printer; empty means the printer.
QString printFile;

QWidget* Panel(const char* name, QWidget* parent, const QColor& colour) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
    return panel;
}

QTextEdit* Memo(const char* name, QWidget* parent) {
    auto* memo = new QTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setAcceptRichText(false);
    memo->setFont(ArialPixels(13));
    // The window's context menu and Ctrl+C act on the full text, not on a selection in the memo.
    memo->setContextMenuPolicy(Qt::NoContextMenu);
    memo->setFocusPolicy(Qt::NoFocus);
    return memo;
}

// Turns each CRLF into a single line feed, so each line of the text becomes one paragraph of the
// memo.
QString PlainLines(const QString& crLfText) {
    return QString(crLfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// One button's captions in both languages and the result it ends the window with.
struct TButtonChoice {
    const char* Dutch;
    const char* English;
    TModalResult Result;
};
}

TOrvMessageForm::TOrvMessageForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("OrvMessageForm"));
    QFont defaultFont(QStringLiteral("MS Sans Serif"));
    defaultFont.setPointSize(8);
    setFont(defaultFont);
    setMinimumSize(296, 193);
    resize(kDesignWidth, kDesignHeight);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel2->setAutoFillBackground(true);
    QPalette white = panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel2->setPalette(white);
    auto* panel2Layout = new QHBoxLayout(panel2);
    panel2Layout->setContentsMargins(4, 4, 4, 4);
    panel2Layout->setSpacing(0);
    // A 20-pixel red bar runs down the left side of the pink content.
    QWidget* bar = Panel("Panel3", panel2, kBarColor);
    bar->setFixedWidth(20);
    panel2Layout->addWidget(bar);
    QWidget* content = Panel("Panel4", panel2, kBackgroundColor);
    panel2Layout->addWidget(content, 1);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(2, 2, 2, 2);
    contentLayout->setSpacing(0);

    QWidget* titlePanel = Panel("Panel5", content, kBackgroundColor);
    // The title panel has no layout: PlaceButtons sets the title label's geometry by hand on every
    // resize.
    titlePanel->setFixedHeight(31);
    FTitle = new QLabel(titlePanel);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    FTitle->setWordWrap(true);
    QFont titleFont = ArialPixels(13);
    titleFont.setBold(true);
    FTitle->setFont(titleFont);
    contentLayout->addWidget(titlePanel);

    QWidget* messagePanel = Panel("Panel1", content, kBackgroundColor);
    auto* messageLayout = new QVBoxLayout(messagePanel);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(0);
    auto* memoRow = new QHBoxLayout;
    memoRow->setSpacing(0);
    QWidget* left = Panel("pnlLeft", messagePanel, kBackgroundColor);
    left->setFixedWidth(10);
    QWidget* right = Panel("pnlRight", messagePanel, kBackgroundColor);
    right->setFixedWidth(10);
    FMessage = Memo("memoMessage", messagePanel);
    FMessage->setFrameStyle(QFrame::NoFrame);
    FMessage->document()->setDocumentMargin(0);
    FMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The memo is at least one line high; its real height comes from FitMessageArea.
    FMessage->setMinimumHeight(kLineHeight);
    memoRow->addWidget(left);
    memoRow->addWidget(FMessage, 1);
    memoRow->addWidget(right);
    messageLayout->addLayout(memoRow, 1);
    QWidget* bottom = Panel("pnlBottom", messagePanel, kBackgroundColor);
    bottom->setFixedHeight(19);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 10, 0);
    FDetailsLink = new QLabel(QStringLiteral("Details >>"), bottom);
    FDetailsLink->setObjectName(QStringLiteral("lblDetails"));
    FDetailsLink->setFont(ArialPixels(13));
    FDetailsLink->setCursor(Qt::PointingHandCursor);
    // The link is a plain label; eventFilter turns a mouse release on it into ToggleDetails.
    FDetailsLink->installEventFilter(this);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(FDetailsLink);
    messageLayout->addWidget(bottom);
    contentLayout->addWidget(messagePanel, 1);

    // The details panel is not counted in the design height: Prepare subtracts its 150 pixels, and
    // ToggleDetails adds them back when the panel opens.
    FDetailsPanel = new QWidget(content);
    FDetailsPanel->setObjectName(QStringLiteral("Panel6"));
    FDetailsPanel->setFixedHeight(kDetailsHeight);
    auto* detailsLayout = new QVBoxLayout(FDetailsPanel);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    FDetails = Memo("memoDetails", FDetailsPanel);
    FDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detailsLayout->addWidget(FDetails);
    FDetailsPanel->hide();
    contentLayout->addWidget(FDetailsPanel);
    root->addWidget(panel2, 1);

    // The button bar has no layout. The three buttons are created hidden, and SetUpButtons shows
    // and places as many as the set needs.
    FButtonBar = Panel("pnlButtons", this, Qt::white);
    FButtonBar->setFixedHeight(52);
    root->addWidget(FButtonBar);
    for (int i = 0; i < 3; ++i) {
        auto* button = new TOrvButton(FButtonBar);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button->resize(kButtonWidth, kButtonHeight);
        StyleAsPictureButton(button);
        button->hide();
        FButtons[i] = button;
    }

    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* copy =
        FPopupMenu->addAction(QStringLiteral("&Copy to clipboard"), this, &TOrvMessageForm::CopyToClipboard);
    copy->setObjectName(QStringLiteral("Copy1"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* print = FPopupMenu->addAction(QStringLiteral("Print"), this, &TOrvMessageForm::Print);
    print->setObjectName(QStringLiteral("Print1"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Adding the actions to the form makes Ctrl+C and Ctrl+P work without opening the menu.
    addAction(copy);
    addAction(print);
}

QString TOrvMessageForm::TitleTxt() const { return FTitle->text(); }

void TOrvMessageForm::Prepare(TOrvMessageType kind, const QString& caption, const QString& title, const QString& text,
                              int buttonSet, const QColor& messageColor, int activeButton,
                              TOrvMessagesLanguage language) {
    FMessageType = kind;
    FLanguage = language;
    setWindowTitle(caption);
    FTitle->setText(title);
    // FText must be set before the code below reads Message, Detail or HasDetails.
    FText = ProcessMessageText(kind, text);

    QPalette titlePalette = FTitle->palette();
    titlePalette.setColor(QPalette::WindowText, kTitleColor);
    FTitle->setPalette(titlePalette);
    FDetailsLink->setPalette(titlePalette);
    QPalette memoPalette = FMessage->palette();
    memoPalette.setColor(QPalette::Base, kBackgroundColor);
    memoPalette.setColor(QPalette::Text, messageColor);
    FMessage->setPalette(memoPalette);

    FMessage->setPlainText(PlainLines(FText.Message));
    QTextCursor all(FMessage->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat lines;
    // A fixed 17-pixel line height makes the memo's height exactly lines times kLineHeight, which
    // FitMessageArea relies on.
    lines.setLineHeight(kLineHeight, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(lines);
    FDetails->setPlainText(PlainLines(FText.Detail));
    FDetailsLink->setVisible(FText.HasDetails());
    // Each Prepare starts with the details closed, whatever the form showed before.
    FDetailsPanel->hide();
    FDetailsLink->setText(QStringLiteral("Details >>"));

    // The form starts from the design height without details; FitMessageArea then adjusts it to
    // the length of the message.
    resize(kDesignWidth, kDesignHeight - kDetailsHeight);
    FitMessageArea();

    // Only the low four bits choose the buttons; for example, 0x13 and 3 both give Ja, Nee,
    // Annuleren.
    FParamsLow = buttonSet & 15;
    FActiveButton = activeButton;
    SetUpButtons();
}

// Lays the message out in a separate document with the memo's font and no margin, wrapped at the
// given width, and counts the lines each paragraph breaks into; an empty paragraph still counts as
// one line. Example: a paragraph that wraps to three lines, an empty line and a one-line paragraph
// give 5.
int TOrvMessageForm::MessageLines(int width) const {
    QTextDocument document;
    document.setDefaultFont(FMessage->font());
    document.setDocumentMargin(0);
    document.setPlainText(PlainLines(FText.Message));
    document.setTextWidth(width);
    document.size();  // lays the text out
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout()->lineCount());
    return lines;
}

void TOrvMessageForm::SetUpButtons() {
    static const TButtonChoice ok{"Ok", "Ok", TModalResult::mrOk};
    static const TButtonChoice cancel{"Annuleren", "Cancel", TModalResult::mrCancel};
    static const TButtonChoice yes{"Ja", "Yes", TModalResult::mrYes};
    static const TButtonChoice no{"Nee", "No", TModalResult::mrNo};
    QList<TButtonChoice> choices;
    // Set 1 gives Ok and Annuleren, set 3 Ja, Nee and Annuleren, and set 4 Ja and Nee.
    switch (FParamsLow) {
    case 1:
        choices = {ok, cancel};
        break;
    case 3:
        choices = {yes, no, cancel};
        break;
    case 4:
        choices = {yes, no};
        break;
    default:
        // Unknown sets get the plain Ok, so the window can always be answered.
        choices = {ok};
        break;
    }
    // Escape closes the form only for the sets that have a cancel button.
    FCloseOnEscape = FParamsLow == 1 || FParamsLow == 3;
    FNumberOfButtons = int(choices.size());
    for (int i = 0; i < 3; ++i) {
        TOrvButton* button = FButtons[i];
        const bool used = i < FNumberOfButtons;
        button->setVisible(used);
        if (!used) continue;
        const TButtonChoice& choice = choices.at(i);
        // Captions are Dutch for mlNL and English for any other language.
        button->SetCaption(
            QString::fromLatin1(FLanguage == TOrvMessagesLanguage::mlNL ? choice.Dutch : choice.English));
        button->SetModalResult(choice.Result);
    }
    PlaceButtons();
}

// With the design width of 373 the bar's centre is at 186: one button starts at 131; two start at
// 75 and 187, 2 pixels apart; three start at 13, 131 and 249, 8 pixels apart.
void TOrvMessageForm::PlaceButtons() {
    const int w = FButtonBar->width();
    const int top = (FButtonBar->height() - kButtonHeight) / 2;
    int lefts[3] = {};
    if (FNumberOfButtons == 1) {
        lefts[0] = w / 2 - kButtonWidth / 2;
    } else if (FNumberOfButtons == 2) {
        lefts[0] = w / 2 - 1 - kButtonWidth;
        lefts[1] = w / 2 + 1;
    } else {
        lefts[1] = w / 2 - kButtonWidth / 2;
        lefts[0] = lefts[1] - 8 - kButtonWidth;
        lefts[2] = lefts[1] + kButtonWidth + 8;
    }
    for (int i = 0; i < FNumberOfButtons; ++i) FButtons[i]->move(lefts[i], top);
    // The title keeps 10 pixels on the left and 37 on the right, and its width is clamped to 0 on
    // a very narrow window.
    const int titleWidth = w - 47;
    FTitle->setGeometry(10, 7, std::max(titleWidth, 0), 22);
    FTitle->setMaximumWidth(std::max(titleWidth, 0));
}

void TOrvMessageForm::FitMessageArea() {
    // Activating the layout first gives the memo its current width.
    layout()->activate();
    // The lines as the message wraps in the memo's own text area, without a scroll bar beside it.
    const int scrollBar =
        FMessage->verticalScrollBar()->isVisibleTo(FMessage) ? FMessage->verticalScrollBar()->width() : 0;
    // Adding back a visible scroll bar's width measures the full text width, so the count does not
    // depend on the scroll bar state left over from the previous message.
    const int wrappedLines = MessageLines(FMessage->viewport()->width() + scrollBar);
    // More than 25 lines turns on a scroll bar and caps the memo at 25 lines, 425 pixels.
    FMessage->setVerticalScrollBarPolicy(wrappedLines > kMaxLines ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FMessageHeight = kLineHeight * std::min(wrappedLines, kMaxLines);
    // The memo takes the layout's spare height, so the window grows or shrinks by the difference
    // between the wanted and the current memo height. Example: 3 lines want 51 pixels, so a
    // 100-pixel memo shrinks the window by 49.
    resize(width(), height() + FMessageHeight - FMessage->height());
    layout()->activate();
}

void TOrvMessageForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The layout of a hidden window is only final once it is shown.
    FitMessageArea();
    PlaceButtons();
    // ActiveButton counts from 1; a number outside the shown buttons focuses the first button.
    const int active = FActiveButton >= 1 && FActiveButton <= FNumberOfButtons ? FActiveButton : 1;
    FButtons[active - 1]->setFocus();
}

void TOrvMessageForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The buttons and the title are placed by hand, so they must be placed again after each size
    // change.
    PlaceButtons();
}

// isHidden, not isVisible, gives the right answer even while the form itself is not shown.
bool TOrvMessageForm::DetailsOpen() const { return !FDetailsPanel->isHidden(); }

void TOrvMessageForm::ToggleDetails() {
    const bool open = !DetailsOpen();
    const int change = open ? kDetailsHeight : -kDetailsHeight;
    FDetailsPanel->setVisible(open);
    FDetailsLink->setText(open ? QStringLiteral("Details <<") : QStringLiteral("Details >>"));
    // The window's height changes by the panel's 150 pixels, so the message area keeps its size.
    resize(width(), height() + change);
    layout()->activate();
}

// Copies the details text with its CRLF line breaks, not the message.
void TOrvMessageForm::CopyToClipboard() const { QApplication::clipboard()->setText(FText.Detail); }

// A leading tab marks a line that Print indents, and an empty details line becomes a lone tab so
// it still prints as a blank line. Example: a 170-character line prints as pieces of 80, 80 and 10
// characters.
QStringList TOrvMessageForm::PrintLines() const {
    const QDateTime now = Clock::Now();
    const QLocale locale = QLocale::system();
    QStringList lines;
    // The header line holds HeaderTxt followed by the current date in the system locale's short
    // form and the time in its long form.
    lines << u'\t' + HeaderTxt() + u' ' + locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                 locale.toString(now.time(), QLocale::LongFormat);
    lines << QString() << QString();
    lines << u'\t' + TitleTxt();
    lines << QString();
    // Each line of the text in pieces of 80 characters, so nothing runs off the page.
    for (const QString& line : FText.Detail.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty()) lines << QStringLiteral("\t");
        for (qsizetype i = 0; i < line.size(); i += kPrintPieceLength) lines << u'\t' + line.mid(i, kPrintPieceLength);
    }
    return lines;
}

void TOrvMessageForm::Print() const {
    QPrinter printer;
    if (!printFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
    }
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(HeaderTxt());
    QPainter painter;
    if (!painter.begin(&printer)) return;  // no printer: nothing to report, the window stays open
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(10);
    painter.setFont(courier);
    const QFontMetrics metrics(courier, &printer);
    // The indent is the width of eight spaces in the monospaced font.
    const int tab = metrics.horizontalAdvance(QStringLiteral("        "));
    const int pageHeight = painter.viewport().height();
    int y = metrics.ascent();
    for (const QString& line : PrintLines()) {
        // The check comes before drawing, with y at the line's baseline, so a new page starts once
        // the baseline has passed the page's height.
        if (y > pageHeight) {
            printer.newPage();
            y = metrics.ascent();
        }
        const bool indented = line.startsWith(u'\t');
        // The leading tab is not drawn; it only moves the line to the indent.
        painter.drawText(indented ? tab : 0, y, indented ? line.mid(1) : line);
        y += metrics.lineSpacing();
    }
    painter.end();
}

// Any path that rejects the dialog ends it with Cancel, even for sets without a Cancel button.
void TOrvMessageForm::reject() { done(int(TModalResult::mrCancel)); }

void TOrvMessageForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape is always consumed, so the dialog's own Escape handling never runs; it closes the
        // form only without modifiers and only for sets with a cancel button.
        if (FCloseOnEscape && event->modifiers() == Qt::NoModifier) done(int(TModalResult::mrCancel));
        return;
    }
    QDialog::keyPressEvent(event);
}

// The memos defer their context menus to their parent, so a right-click over them also opens this
// menu.
void TOrvMessageForm::contextMenuEvent(QContextMenuEvent* event) { FPopupMenu->exec(event->globalPos()); }

bool TOrvMessageForm::eventFilter(QObject* watched, QEvent* event) {
    // The details toggle on the mouse button's release over the label, and the event is consumed.
    if (watched == FDetailsLink && event->type() == QEvent::MouseButtonRelease) {
        ToggleDetails();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TModalResult ShowMessageForm(TOrvMessageType kind, const QString& caption, const QString& title, const QString& text,
                             int buttonSet, const QColor& messageColor, int activeButton,
                             TOrvMessagesLanguage language) {
    // Owned by the active window, so the dialog stays in front of it.
    TOrvMessageForm form(QApplication::activeWindow());
    form.Prepare(kind, caption, title, text, buttonSet, messageColor, activeButton, language);
    // The form lives on the stack only for the modal run, and exec's int is cast back to
    // TModalResult.
    return TModalResult(RunModal([&] { return form.exec(); }));
}

void SetMessagePrintFile(const QString& pdfFile) { printFile = pdfFile; }

TModalResult TMessageDialogPresenter::Present(const TMessageRequest& request) {
    if (request.PlainErrorBox) {
        // A plain error box uses the standard critical message box and always counts as Ok.
        QMessageBox::critical(QApplication::activeWindow(), request.Caption, request.Text);
        return TModalResult::mrOk;
    }
    if (request.Beep) QApplication::beep();
    // The colour arrives as an RGB value and is converted here.
    return ShowMessageForm(request.Kind, request.Caption, request.Title, request.Text, request.ButtonSet,
                           QColor::fromRgb(request.MessageColor), request.ActiveButton, request.Language);
}

void InstallMessageDialogPresenter() {
    // A function-local static keeps the presenter alive for the rest of the program, so the
    // pointer handed over stays valid.
    static TMessageDialogPresenter presenter;
    SetMessagePresenter(&presenter);
}
