#pragma once
// The program's own messages: caption always "Pavenda", Dutch buttons.

#include "core/OrvMessages.h"

#include <QString>

void ZemloInfo(const QString& text);
void ZemloError(const QString& text);
TModalResult ZemloQuestion(const QString& text, bool allowCancel);
