/*
 * A filter window that fills its bound controls from a TFilter the first time it is shown, and
 * writes them back into that TFilter on OK. The controls that take part are found at run time:
 * every TOrvDBComponent child with a non-empty SQLInputField, and that name is also the filter
 * field's name. The control's class decides the kind of value: a check box is a boolean, a numeric
 * edit a float, and anything else a string. GetFilter and SetFilter both report through FFiltered
 * whether any field was carried over.
 */
#include "forms/fBaseFilter.h"

#include "controls/OrvComp.h"
#include "controls/OrvNumed.h"
#include "core/OrvMessages.h"
#include "core/uFilter.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

ORV_METHOD_PREFIXES(TBaseFilter)

namespace {
// The window's bound controls that name a filter field, in their order on the window.
QList<TOrvDBComponent*> FilterControls(const QWidget* window) {
    QList<TOrvDBComponent*> controls;
    for (TOrvDBComponent* control : window->findChildren<TOrvDBComponent*>())
        if (!control->SQLInputField().isEmpty()) controls.append(control);
    return controls;
}
}

TBaseFilter::TBaseFilter(QWidget* owner, TFilter* filter) : TBaseOkCancel(owner), FFilter(filter) {
    // Every later method uses FFilter without a check, so a null filter is refused at construction
    // and not on first show.
    if (!FFilter) throw EOrvError(QStringLiteral("Filter cannot be nil"));
}

void TBaseFilter::showEvent(QShowEvent* event) {
    TBaseOkCancel::showEvent(event);
    GuardUiAction([&] {
        // The guard makes the load happen once, so showing the window again does not overwrite
        // what the clerk typed since.
        if (bInitialized) return;
        bInitialized = true;
        GetFilter(FFiltered);
        // The clerk starts on the first field.
        if (const QList<TOrvDBComponent*> controls = FilterControls(this); !controls.isEmpty())
            controls.first()->SetFocus();
    });
}

void TBaseFilter::acOkExecute() {
    if (!ValidateForm()) return;
    SetFilter(FFiltered);
    TBaseOkCancel::acOkExecute();
}

// Always true here; a window that overrides it can stop OK before SetFilter writes anything to the
// filter.
bool TBaseFilter::ValidateForm() {
    return WithPrefix(Prefix("ValidateForm"), [] { return true; });
}

void TBaseFilter::GetFilter(bool& filtered) {
    WithPrefix(Prefix("GetFilter"), [&] {
        filtered = false;
        for (TOrvDBComponent* control : FilterControls(this)) {
            const QString name = control->SQLInputField();
            // A field with no value leaves its control as it is, so filtered becomes true only
            // when at least one stored field was copied into a control.
            if (!FFilter->FilterFieldHasValue(name)) continue;
            const TFilterField& field = FFilter->FilterFieldByName(name);
            TDBValue value;
            if (qobject_cast<TOrvDBCheckbox*>(control))
                value.SetAsBoolean(field.AsBoolean());
            else if (qobject_cast<TOrvDBNumericEdit*>(control))
                value.SetAsFloat(field.AsFloat());
            else
                value.SetAsString(field.AsString());
            filtered = true;
            control->ForceDBValue(value);
        }
    });
}

void TBaseFilter::SetFilter(bool& filtered) {
    WithPrefix(Prefix("SetFilter"), [&] {
        const TWaitCursor wait;
        filtered = false;
        for (TOrvDBComponent* control : FilterControls(this)) {
            // An empty control writes nothing and does not count towards filtered.
            if (control->IsNull()) continue;
            const QString name = control->SQLInputField();
            if (auto* check = qobject_cast<TOrvDBCheckbox*>(control)) {
                // A check box is stored by its checked state and not by its text.
                FFilter->SetFilterField(name, check->CheckBox()->isChecked(), TFieldType::ftBoolean);
            } else if (auto* amount = qobject_cast<TOrvDBNumericEdit*>(control)) {
                FFilter->SetFilterField(name, amount->Value(), TFieldType::ftFloat);
            } else if (auto* list = qobject_cast<TOrvDBCustomComboboxEx*>(control)) {
                // The empty first line of a lookup list stands for no choice.
                if (list->Value() == QLatin1String(kNoValueKey)) continue;
                FFilter->SetFilterField(name, list->Value(), TFieldType::ftString);
            } else {
                FFilter->SetFilterField(name, control->AsText(), TFieldType::ftString);
            }
            // Set only after a write, so a lookup list left on its empty first line does not make
            // the filter count as used.
            filtered = true;
        }
    });
}
