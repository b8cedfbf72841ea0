// bench_bare_window: the yardstick of bench/startup. A bare Qt Widgets
// window, a label and eight push buttons, shown, and left as soon as it has
// painted itself, as brevant does with BREVANT_QUIT_AFTER_START set.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Leaves the event loop after the first paint of the window it watches,
// without closing the windows (what a window does when closed is no part of
// the start).
class QuitAfterPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A bare window"), &window));
    for (int i = 1; i <= 8; ++i)
        layout->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i), &window));
    QuitAfterPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
