/*
 * A window that can host other windows inside its controls, at most one per host control,
 * registered under the host's object name in lower case. CreateChildForm builds the child from a
 * QMetaObject through its invokable (QWidget*) constructor, while AttachChildForm takes a child
 * already built. Both check the host first, then embed the child and register it. The register
 * holds QPointers, so a child destroyed elsewhere reads as absent and its host can take a new one.
 * OwningForm walks up the parent chain.
 */
#include "forms/fBaseForm.h"

#include "controls/OrvComp.h"
#include "forms/fBaseChild.h"
#include "support/OrvErrors.h"

#include <QSignalBlocker>

TBaseForm* OwningForm(const QWidget* control) {
    // The search starts at the parent, so a form passed in finds the form around it and not
    // itself.
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* form = qobject_cast<TBaseForm*>(parent)) return form;
    return nullptr;
}

TBaseForm::TBaseForm(QWidget* owner) : TOrvWindow(owner) {}

TBaseForm::~TBaseForm() {
    // A QPointer whose window is already gone yields null here, and deleting null does nothing.
    for (const QPointer<TBaseForm>& child : std::as_const(FChildFormList)) delete child.data();
    FChildFormList.clear();
}

TBaseForm* TBaseForm::CreateChildForm(const QMetaObject* childFormClass, QWidget* parentControl) {
    return WithPrefix(ClassName() + QStringLiteral(".CreateChildForm: "), [&] {
        if (!childFormClass) throw EOrvError(QStringLiteral("No ChildFormClass specified"));
        const QString className = QString::fromLatin1(childFormClass->className());
        // With a null host this test is skipped, but CheckChildHost below still throws "No
        // ParentControl specified".
        if (parentControl && !childFormClass->inherits(&TBaseChild::staticMetaObject))
            throw EOrvError(QStringLiteral("No instance of ") + className + QStringLiteral(" allowed."));
        CheckChildHost(parentControl);
        // newInstance gives null when no constructor matches, and qobject_cast gives null for a
        // class that is not a TBaseChild; both end in the error below.
        auto* child = qobject_cast<TBaseChild*>(childFormClass->newInstance(Q_ARG(QWidget*, this)));
        if (!child)
            throw EOrvError(className + QStringLiteral(" has no invokable constructor taking the owner window."));
        EmbedChild(child, parentControl);
        return static_cast<TBaseForm*>(child);
    });
}

void TBaseForm::AttachChildForm(TBaseChild* child, QWidget* parentControl) {
    WithPrefix(ClassName() + QStringLiteral(".AttachChildForm: "), [&] {
        CheckChildHost(parentControl);
        EmbedChild(child, parentControl);
    });
}

void TBaseForm::CheckChildHost(QWidget* parentControl) const {
    if (!parentControl) throw EOrvError(QStringLiteral("No ParentControl specified"));
    if (ChildFormExists(parentControl))
        throw EOrvError(QStringLiteral("WinControl \"") + parentControl->objectName().toLower() +
                        QStringLiteral("\" already has a child form assigned."));
}

void TBaseForm::EmbedChild(TBaseChild* child, QWidget* parentControl) {
    child->AttachToParent(parentControl);
    // insert replaces an entry under the same key; CheckChildHost has made sure no live child sits
    // there.
    FChildFormList.insert(parentControl->objectName().toLower(), child);
}

bool TBaseForm::ChildFormExists(QWidget* parentControl) const {
    return WithPrefix(ClassName() + QStringLiteral(".ChildFormExists: "), [&] {
        if (!parentControl) throw EOrvError(QStringLiteral("No ParentControl specified"));
        // A host that was never registered gives a null QPointer, so it counts as free.
        return !FChildFormList.value(parentControl->objectName().toLower()).isNull();
    });
}

void TBaseForm::SetCheckboxCheckedWithoutOnClickEvent(TOrvCheckBox* checkBox, bool checked) {
    WithPrefix(ClassName() + QStringLiteral(".SetCheckboxCheckedWithoutOnClickEvent: "), [&] {
        if (!checkBox) throw EOrvError(QStringLiteral("No checkbox specified"));
        // The blocker restores the box's previous blocking state when it goes out of scope, also
        // when setChecked throws.
        const QSignalBlocker noClickHandlers(checkBox);
        checkBox->setChecked(checked);
    });
}
