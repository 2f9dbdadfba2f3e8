// Drags of the application's named types on screen: a view registered for
// type names hears the whole destination protocol from the toolkit (enter,
// moves with the pointer in window coordinates, the drop with its prepare
// and end, the leave), and a drag that carries none of its types is not
// offered to it.
#include "platform/kit-display/DisplayTest.h"

#include "kit/DraggingInfo.h"
#include "kit/View.h"
#include "kit/ViewPeer.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QWidget>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

class NamedTarget : public View {
public:
    using View::View;
    int DraggingEntered(DraggingInfo* info) override { return Note("entered", info), DragOperationMaskCopy; }
    int DraggingUpdated(DraggingInfo* info) override { return Note("updated", info), DragOperationMaskMove; }
    void DraggingExited(DraggingInfo*) override { notes.push_back("exited"); }
    void DraggingEnded(DraggingInfo* info) override { Note("ended", info); }
    bool PrepareForDragOperation(DraggingInfo* info) override { return Note("prepare", info), true; }
    bool PerformDragOperation(DraggingInfo* info) override { return Note("perform", info), true; }

    void Note(const std::string& what, DraggingInfo* info)
    {
        std::string text;
        info->StringForType("com.example.tip", &text);
        Point at = info->DraggingLocation();
        notes.push_back(what + " " + text + " " + std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
    }
    std::vector<std::string> notes;
};

} // namespace

TEST(NamedDrags, ARegisteredViewHearsTheWholeDragWithItsTexts)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(420, 140, 120, 100), WindowStyleTitled);
    Ref<NamedTarget> target = MakeRef<NamedTarget>(RectMake(20, 10, 80, 60));
    window->ContentView()->AddSubview(target.Get());
    window->OrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return target->Peer() && target->Peer()->Widget()->isVisible(); }));
    QWidget* widget = target->Peer()->Widget();
    target->RegisterForDraggedTypeNames({"com.example.tip"});
    EXPECT_TRUE(widget->acceptDrops());

    QMimeData data;
    data.setData("com.example.tip", "xmls/ink.02.xml");
    // The toolkit's (5, 10) from the widget's top is (25, 60) in the window.
    QDragEnterEvent enter(QPoint(5, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(6, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::MoveAction);
    QDropEvent drop(QPointF(6, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(target->notes,
              (std::vector<std::string>{"entered xmls/ink.02.xml 25,60", "updated xmls/ink.02.xml 26,60",
                                        "prepare xmls/ink.02.xml 26,60", "perform xmls/ink.02.xml 26,60",
                                        "ended xmls/ink.02.xml 26,60"}));

    // A drag that enters and leaves again.
    target->notes.clear();
    QDragEnterEvent again(QPoint(5, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &again);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(widget, &leave);
    EXPECT_EQ(target->notes, (std::vector<std::string>{"entered xmls/ink.02.xml 25,60", "exited"}));

    // Another type: the view is not asked.
    target->notes.clear();
    QMimeData other;
    other.setData("com.example.other", "x");
    QDragEnterEvent refused(QPoint(5, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(target->notes.empty());
    window->OrderOut();
}
