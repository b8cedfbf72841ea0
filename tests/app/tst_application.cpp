// The application's last line of defence: an exception that leaves an event
// handler becomes an error box, and the program goes on.

#include "ScriptedPrompts.h"

#include "app/BrevantApplication.h"
#include "base/BrevantError.h"

#include <QEvent>
#include <QTest>

#include <new>
#include <stdexcept>

namespace {

// Throws, on the next event it receives, what thrower throws.
class Thrower : public QObject
{
public:
    std::function<void()> thrower;
    int handled = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++handled;
        if (thrower)
            thrower();
        return true;
    }
};

} // namespace

class TstApplication : public QObject
{
    Q_OBJECT

public:
    ScriptedPrompts prompts;

private slots:
    void exceptionBecomesErrorBox_data();
    void exceptionBecomesErrorBox();
};

void TstApplication::exceptionBecomesErrorBox_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("document error") << 0 << "ParGen.xml: cannot be read: not a regular file";
    QTest::newRow("memory exhausted") << 1 << "Not enough memory to complete the operation";
    QTest::newRow("other exception") << 2 << "Unexpected error: boom";
}

void TstApplication::exceptionBecomesErrorBox()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    prompts.clear();
    Thrower target;
    target.thrower = [kind] {
        if (kind == 0)
            throw BrevantError(QStringLiteral("ParGen.xml: cannot be read: not a regular file"));
        if (kind == 1)
            throw std::bad_alloc();
        throw std::runtime_error("boom");
    };
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Error), QStringList{text});

    // The event loop keeps running: the next event is delivered normally.
    target.thrower = nullptr;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(target.handled, 2);
    QCOMPARE(prompts.calls.size(), 1);
}

int main(int argc, char *argv[])
{
    BrevantApplication app(argc, argv);
    TstApplication test;
    app.setPrompts(&test.prompts);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
