#pragma once

#include <QDialog>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

// A dialog that exists from the program's start but builds its controls,
// icons and texts only when they are first needed: when it is first shown, or
// when code first reaches one of its controls (a Lazy member below). The
// program creates every window at start; building only the one the user opens
// keeps the start as quick as a bare window.
//
// A subclass creates its controls in build() (which runs exactly once, and
// ends with the texts of the current language and the window fitted), keeps
// in its constructor only what holds no control, and declares each control
// as a Lazy<T> member. A language change that arrives before the dialog is
// built is not needed: build() takes the texts of the language then current.
class LazyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LazyDialog(QWidget *parent = nullptr);

    // Builds the controls unless they are built (or being built) already.
    // Callable from a const member: building changes what the dialog shows,
    // not what it holds.
    void ensureBuilt() const;
    bool isBuilt() const { return m_state != State::NotBuilt; }
    // Runs step once the controls exist: at once when they do, otherwise
    // right after build(). For parts another layer adds to a dialog (a page).
    void whenBuilt(std::function<void()> step);

    // The window's title in the current language: set at once and again on
    // every language change, built or not (a title costs no control, and a
    // window list or a screen reader may read it before the first opening).
    void setCaption(std::function<QString()> caption);

    // Showing the dialog builds it first.
    void setVisible(bool visible) override;

protected:
    // Creates the controls and connects them, sets their texts and fits the
    // window. A subclass of a subclass calls its base's build() first.
    virtual void build() = 0;
    // Drops a language change that arrives before the dialog is built.
    bool event(QEvent *event) override;

private:
    enum class State { NotBuilt, Building, Built };
    State m_state = State::NotBuilt;
    std::function<QString()> m_caption;
    std::vector<std::function<void()>> m_whenBuilt;
};

// A control of a LazyDialog: reads like a pointer to it, and reading it builds
// the dialog first, so every caller (the dialog's own handlers, the main
// window, tests) finds the control there whenever it looks.
template <class T>
class Lazy
{
public:
    explicit Lazy(LazyDialog *owner)
        : m_owner(owner)
    {}
    // A copy (an element of a braced list of controls) is taken from the
    // built dialog, so it holds the control.
    Lazy(const Lazy &other)
        : m_owner(other.m_owner)
        , m_control(other.get())
    {}
    Lazy &operator=(const Lazy &) = delete;

    // Set by the dialog's build().
    Lazy &operator=(T *control)
    {
        m_control = control;
        return *this;
    }

    T *get() const
    {
        m_owner->ensureBuilt();
        return m_control;
    }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    operator T *() const { return get(); }

private:
    LazyDialog *m_owner;
    T *m_control = nullptr;
};

// A fixed row of controls of a LazyDialog (the four octet edits of an
// address, the slots of a page), read like the std::array it holds.
template <class T, std::size_t N>
class LazyArray
{
public:
    explicit LazyArray(LazyDialog *owner)
        : m_owner(owner)
    {}
    LazyArray(const LazyArray &other)
        : m_owner(other.m_owner)
        , m_controls(other.get())
    {}
    LazyArray &operator=(const LazyArray &) = delete;

    LazyArray &operator=(const std::array<T *, N> &controls)
    {
        m_controls = controls;
        return *this;
    }

    const std::array<T *, N> &get() const
    {
        m_owner->ensureBuilt();
        return m_controls;
    }
    operator const std::array<T *, N> &() const { return get(); }
    T *operator[](std::size_t i) const { return get()[i]; }
    T *at(std::size_t i) const { return get().at(i); }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    static constexpr std::size_t size() { return N; }

private:
    LazyDialog *m_owner;
    std::array<T *, N> m_controls{};
};
