#pragma once

// Values shared between copies until one copy is changed, for the parts of an import row that
// are copied far more often than changed: copying such a row costs a reference count instead of a
// copy of every text in it, and a row derived from another shares whatever it leaves alone. A
// const access reads the shared value; a non-const access first makes it the copy's own.

#include <QSharedData>
#include <QSharedDataPointer>
#include <optional>
#include <utility>

namespace SharedValueDetail {

template <typename T> struct Data : QSharedData {
    explicit Data(const T &value) : value(value) {}
    explicit Data(T &&value) : value(std::move(value)) {}
    T value;
};

} // namespace SharedValueDetail

// Always holds a value; a default-made one holds T's default value without allocating it.
template <typename T> class SharedValue
{
public:
    SharedValue() = default;
    SharedValue(const T &value) : m_data(new SharedValueDetail::Data<T>(value)) {}
    SharedValue(T &&value) : m_data(new SharedValueDetail::Data<T>(std::move(value))) {}

    const T &operator*() const { return m_data ? m_data->value : defaultValue(); }
    const T *operator->() const { return &**this; }
    T &operator*()
    {
        if (!m_data)
            m_data = new SharedValueDetail::Data<T>(T());
        return m_data->value;
    }
    T *operator->() { return &**this; }

    friend bool operator==(const SharedValue &a, const SharedValue &b)
    {
        return a.m_data.constData() == b.m_data.constData() || *a == *b;
    }

private:
    static const T &defaultValue()
    {
        static const T value;
        return value;
    }

    QSharedDataPointer<SharedValueDetail::Data<T>> m_data;
};

// Reads like std::optional: empty, or holding a value.
template <typename T> class SharedOptional
{
public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(const T &value) : m_data(new SharedValueDetail::Data<T>(value)) {}
    SharedOptional(T &&value) : m_data(new SharedValueDetail::Data<T>(std::move(value))) {}
    SharedOptional(const std::optional<T> &value)
    {
        if (value)
            m_data = new SharedValueDetail::Data<T>(*value);
    }
    SharedOptional(std::optional<T> &&value)
    {
        if (value)
            m_data = new SharedValueDetail::Data<T>(std::move(*value));
    }

    bool has_value() const { return m_data.constData() != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T &operator*() const { return m_data.constData()->value; }
    const T *operator->() const { return &m_data.constData()->value; }
    T &operator*() { return m_data->value; }
    T *operator->() { return &m_data->value; }
    void reset() { m_data.reset(); }
    std::optional<T> toOptional() const { return has_value() ? std::optional<T>(**this) : std::nullopt; }

    friend bool operator==(const SharedOptional &a, const SharedOptional &b)
    {
        if (a.m_data.constData() == b.m_data.constData())
            return true;
        return a && b && *a == *b;
    }
    friend bool operator==(const SharedOptional &a, const std::optional<T> &b)
    {
        if (!a || !b)
            return a.has_value() == b.has_value();
        return *a == *b;
    }
    friend bool operator==(const SharedOptional &a, std::nullopt_t) { return !a; }

private:
    QSharedDataPointer<SharedValueDetail::Data<T>> m_data;
};
