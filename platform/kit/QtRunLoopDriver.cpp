/*
 * Turns the run loop's deadlines into timer timeouts: Arm asks RunLoop_NextFireTime how long to
 * wait, the timeout runs RunLoop_FireDue, and Arm then looks again. Installing hands the run loop
 * a wake handler and a nested driver, whose lambdas all work on the one global driver.
 */
#include "kit/QtRunLoopDriver.h"

#include "kit/Clock.h"
#include "kit/RunLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {

namespace {

class Driver : public QObject {
public:
    Driver()
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, this, [this]() { Fire(); });
    }

    void Arm()
    {
        double next = RunLoop_NextFireTime();
        if (std::isinf(next)) {
            timer.stop();
            return;
        }
        double wait = std::max(0.0, next - Clock_Now());
        // Rounding up keeps the timer from going off before the source is due: 0.0123 s becomes 13
        // ms. The cap keeps the cast within int.
        timer.start(static_cast<int>(std::min(std::ceil(wait * 1000.0), 1.0e9)));
    }

    void Wake()
    {
        if (QThread::currentThread() == thread())
            Arm();
        else
            QMetaObject::invokeMethod(this, [this]() { Arm(); }, Qt::QueuedConnection);
    }

    void Fire()
    {
        RunLoop_FireDue();
        Arm();
    }

    QTimer timer;
    std::vector<QEventLoop*> loops;
};

Driver* driver = nullptr;

} // namespace

void QtRunLoopDriver_Install()
{
    if (driver)
        return;
    driver = new Driver();
    RunLoop_SetWakeHandler([]() { driver->Wake(); });
    RunLoopNestedDriver nested;
    nested.run = []() {
        QEventLoop loop;
        // The innermost loop is last, so stop quits that one and leaves the outer runs going.
        driver->loops.push_back(&loop);
        driver->Arm();
        loop.exec();
        driver->loops.pop_back();
    };
    nested.stop = []() {
        if (!driver->loops.empty())
            driver->loops.back()->quit();
    };
    nested.runFor = [](double seconds) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(seconds * 1000.0), &loop, &QEventLoop::quit);
        driver->Arm();
        loop.exec();
    };
    RunLoop_SetNestedDriver(nested);
    driver->Arm();
}

} // namespace kit
