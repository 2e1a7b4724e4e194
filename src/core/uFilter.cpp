/*
 * Keeps filter fields in a vector searched by name without regard to case, and converts each value
 * to its field's type as it is set. The field type and text size are fixed when SetFilterField
 * first adds a name; later calls only replace the value. The typed getters for the overview read
 * through FilterFieldHasValue, so absent, NULL and empty-text fields give their defaults. Most
 * methods run their body inside WithPrefix under their own name.
 */
#include "core/uFilter.h"

#include "support/OrvErrors.h"

#include <QDateTime>

ORV_METHOD_PREFIXES(TFilter)

namespace {
constexpr int kDefaultTextSize = 4000;

EOrvError NotFound(const QString& name) {
    return EOrvError(QStringLiteral("FilterField \"") + name + QStringLiteral("\" not found."));
}
}

QString TFilterField::AsString() const {
    if (FValue.isNull()) return QString();
    // Doubles use up to 15 significant digits in 'g' form, so 1234.5 gives "1234.5" and 1e20 gives
    // "1e+20".
    if (FValue.typeId() == QMetaType::Double) return QString::number(FValue.toDouble(), 'g', 15);
    return FValue.toString();
}

TFilterField* TFilter::Find(const QString& name) {
    // Linear search where the first case-insensitive match wins; SetFilterField never adds a name
    // that is already present.
    for (TFilterField& f : FFields)
        if (f.FieldName.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

const TFilterField* TFilter::Find(const QString& name) const { return const_cast<TFilter*>(this)->Find(name); }

void TFilter::SetFilterField(const QString& name, const QVariant& value, TFieldType type, int size) {
    WithPrefix(Prefix("SetFilterField"), [&] {
        // type and size matter only here: an existing field keeps its own, whatever is passed.
        if (!Find(name)) {
            if (type == TFieldType::ftUnknown) throw EOrvError(QStringLiteral("FieldType is not specified"));
            TFilterField field;
            field.FieldName = name;
            field.DataType = type;
            field.Size = IsTextType(type) ? (size < 1 ? kDefaultTextSize : size) : 0;
            FFields.push_back(field);
        }
        TFilterField* field = Find(name);
        if (!field) throw NotFound(name);
        QVariant converted = ConvertToFieldType(value, field->DataType);
        // Text longer than the field's Size is cut, e.g. "abcdef" in a field of size 3 becomes
        // "abc"; NULL stays NULL.
        if (IsTextType(field->DataType) && !converted.isNull()) converted = converted.toString().left(field->Size);
        field->FValue = converted;
    });
}

const TFilterField& TFilter::FilterFieldByName(const QString& name) const {
    return WithPrefix(Prefix("FilterFieldByName"), [&]() -> const TFilterField& {
        const TFilterField* field = Find(name);
        if (!field) throw NotFound(name);
        return *field;
    });
}

const TFilterField& TFilter::GetFilterFieldByIndex(int index) const {
    return WithPrefix(Prefix("GetFilterFieldByIndex"), [&]() -> const TFilterField& {
        if (index < 0 || index >= Count())
            throw EOrvError(QStringLiteral("Fieldindex (%1) is out of bounds").arg(index));
        return FFields[index];
    });
}

bool TFilter::FilterFieldHasValue(const QString& name) const {
    return WithPrefix(Prefix("FilterFieldHasValue"), [&] {
        const TFilterField* field = Find(name);
        if (!field || field->IsNull()) return false;
        // A text field holding "" counts as having no value.
        if (IsTextType(field->DataType)) return !field->AsString().isEmpty();
        return true;
    });
}

bool TFilter::ExclusiefProforma() const {
    const QString name = QLatin1String(kFilterExclusiefProforma);
    return FilterFieldHasValue(name) && FilterFieldByName(name).AsBoolean();
}

void TFilter::SetExclusiefProforma(bool exclusief) {
    SetFilterField(QLatin1String(kFilterExclusiefProforma), exclusief, TFieldType::ftBoolean);
}

QString TFilter::ConcernId() const {
    const QString name = QLatin1String(kFilterConcernId);
    return FilterFieldHasValue(name) ? FilterFieldByName(name).AsString() : QString();
}

void TFilter::SetConcernId(const QString& keys) {
    SetFilterField(QLatin1String(kFilterConcernId), keys, TFieldType::ftString);
}

qint64 TFilter::WerkgeverId() const {
    const QString name = QLatin1String(kFilterWerkgeverId);
    // The stored value is read as a 64-bit integer; an absent or NULL field gives -1, not 0.
    return FilterFieldHasValue(name) ? FilterFieldByName(name).Value().toLongLong() : -1;
}

void TFilter::SetWerkgeverId(qint64 id) {
    SetFilterField(QLatin1String(kFilterWerkgeverId), id, TFieldType::ftLargeint);
}

void TFilter::Clear() {
    // Removes the fields themselves, unlike Clear(name), which only makes one NULL; afterwards
    // FilterFieldByName raises for every name.
    WithPrefix(Prefix("Clear"), [&] { FFields.clear(); });
}

void TFilter::Clear(const QString& name) {
    WithPrefix(QStringLiteral("TFilter.Clear (\"") + name + QStringLiteral("\"): "), [&] {
        TFilterField* field = Find(name);
        if (!field) throw NotFound(name);
        field->FValue = QVariant();
    });
}

int TFilter::Count() const { return int(FFields.size()); }
