/*
 * Sends every request to one presenter: ShowMessage asks CurrentMessagePresenter, which uses the
 * installed presenter or else the console one. The helpers fill a TMessageRequest with the kind,
 * the caption from MessageTeksten, the title, the text and any error styling. The console
 * presenter prints "Title: Text" (or the text alone when there is no title) to stderr and answers
 * at once.
 */
#include "core/OrvMessages.h"

#include <cstdio>

TMessageTeksten MessageTeksten;

namespace {
class TConsolePresenter : public TMessagePresenter {
public:
    TModalResult Present(const TMessageRequest& request) override {
        const QString line =
            request.Title.isEmpty() ? request.Text : request.Title + QStringLiteral(": ") + request.Text;
        std::fprintf(stderr, "%s\n", qPrintable(line));
        // Only the low four bits count: sets 3 and 4 answer mrYes and all others answer mrOk, so
        // without a presenter AskQuestion always gets mrYes.
        switch (request.ButtonSet & 15) {
        case 3:
        case 4:
            return TModalResult::mrYes;
        default:
            return TModalResult::mrOk;
        }
    }
};

TConsolePresenter consolePresenter;
// Not owned; nullptr selects consolePresenter.
TMessagePresenter* presenter = nullptr;
}

void SetMessagePresenter(TMessagePresenter* newPresenter) { presenter = newPresenter; }

TMessagePresenter* CurrentMessagePresenter() { return presenter ? presenter : &consolePresenter; }

TModalResult ShowMessage(const TMessageRequest& request) { return CurrentMessagePresenter()->Present(request); }

void ShowWarning(const QString& text) {
    TMessageRequest r;
    r.Kind = TOrvMessageType::mtMessage;
    r.Caption = MessageTeksten.Application;
    r.Title = MessageTeksten.Warning;
    r.Text = text;
    ShowMessage(r);
}

void ShowError(const QString& title, const QString& text) {
    TMessageRequest r;
    r.Kind = TOrvMessageType::mtError;
    r.Caption = MessageTeksten.Application;
    r.Title = title;
    r.Text = text;
    r.MessageColor = kErrorMessageColor;
    r.Beep = true;
    ShowMessage(r);
}

TModalResult AskQuestion(const QString& title, const QString& text, bool allowCancel) {
    TMessageRequest r;
    r.Kind = TOrvMessageType::mtQuestion;
    r.Caption = MessageTeksten.Application;
    r.Title = title;
    r.Text = text;
    r.ButtonSet = allowCancel ? 3 : 4;
    return ShowMessage(r);
}

void ShowUnhandledError(const QString& text) {
    TMessageRequest r;
    r.Kind = TOrvMessageType::mtError;
    r.Caption = MessageTeksten.Application;
    r.Text = text;
    r.PlainErrorBox = true;
    ShowMessage(r);
}
