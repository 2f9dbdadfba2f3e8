// A view that lets its subviews out (no default clipping, no layer masking
// to its bounds) shows a subview where it reaches beyond its bounds, with the
// translucent shadow it draws there, and hands it the presses there; an
// ordinary view cuts both. The joined area's empty corner stays with what
// lies beneath, and the view's frame stays as set.
#include "DisplayTest.h"

#include "kit/Color.h"
#include "kit/Event.h"
#include "kit/GraphicsContext.h"
#include "kit/Layer.h"
#include "kit/Window.h"

#include "foundation/Object.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

constexpr double WindowWidth = 300;
constexpr double WindowHeight = 200;

// Fills its bounds with one colour and notes the presses it gets.
class Painted : public View {
public:
    Painted(Rect frame, Color color, std::string name, std::vector<std::string>* presses)
        : View(frame), color(color), name(std::move(name)), presses(presses)
    {
    }
    void DrawRect(Rect) override
    {
        GraphicsContext* context = GraphicsContext_Current();
        if (!context)
            return;
        context->SetFillColor(color);
        context->FillRect(Bounds());
    }
    void MouseDown(Event*) override { presses->push_back(name); }

private:
    Color color;
    std::string name;
    std::vector<std::string>* presses;
};

class Open final : public Painted {
public:
    using Painted::Painted;
    bool WantsDefaultClipping() const override { return false; }
};

// The holder: (50, 50, 100, 100), green. Its subviews: a translucent black
// shadow and over it a red badge, both reaching 40 points beyond its right
// edge; the badge is hit there, the shadow takes no pointer.
struct Scene {
    std::vector<std::string> presses;
    Ref<Window> window;
    Ref<Painted> beneath;
    Ref<Painted> holder;
    Ref<Painted> shadow;
    Ref<Painted> badge;

    explicit Scene(bool lettingOut)
    {
        window = MakeRef<Window>(RectMake(100, 100, WindowWidth, WindowHeight), WindowStyleTitled);
        beneath = MakeRef<Painted>(RectMake(0, 0, WindowWidth, WindowHeight), Color_MakeWhite(1.0), "beneath", &presses);
        const Rect frame = RectMake(50, 50, 100, 100);
        const Color green = Color_MakeSRGB(0, 1, 0, 1);
        holder = lettingOut ? Ref<Painted>(MakeRef<Open>(frame, green, "holder", &presses))
                            : MakeRef<Painted>(frame, green, "holder", &presses);
        shadow = MakeRef<Painted>(RectMake(70, 10, 70, 40), Color_MakeSRGB(0, 0, 0, 0.5), "shadow", &presses);
        shadow->SetPassesPointerThrough(true);
        badge = MakeRef<Painted>(RectMake(60, 20, 70, 40), Color_MakeSRGB(1, 0, 0, 1), "badge", &presses);
        window->ContentView()->AddSubview(beneath.Get());
        window->ContentView()->AddSubview(holder.Get());
        holder->AddSubview(shadow.Get());
        holder->AddSubview(badge.Get());
        window->MakeKeyAndOrderFront();
    }
    ~Scene() { window->OrderOut(); }

    bool Shown()
    {
        return DisplayTest_ProcessUntil([this] {
            QWidget* content = window->ContentPeerWidget();
            return content && content->windowHandle() && content->isVisible() && badge->Peer() &&
                   badge->Peer()->Widget()->isVisible();
        });
    }

    // The colour on screen at a point of the window (y up).
    QColor At(double x, double y)
    {
        QWidget* content = window->ContentPeerWidget();
        const QImage shot = content->grab().toImage();
        return shot.pixelColor(static_cast<int>(x), static_cast<int>(WindowHeight - y));
    }

    // A press and release at a point of the window (y up), as the window
    // system hands it over: the toolkit picks the widget under it.
    std::string PressAt(double x, double y)
    {
        QWidget* content = window->ContentPeerWidget();
        QWidget* top = content->window();
        const QPointF at = content->mapTo(top, QPointF(x, WindowHeight - y));
        QWindow* handle = top->windowHandle();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, handle->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &event);
        }
        std::string last = presses.empty() ? std::string("nothing") : presses.back();
        presses.clear();
        return last;
    }
};

bool IsRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool IsGreen(QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }
bool IsWhite(QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }
// Half-black over the white beneath.
bool IsShadowed(QColor c)
{
    return c.red() > 100 && c.red() < 160 && c.green() > 100 && c.green() < 160 && c.blue() > 100 && c.blue() < 160;
}

// Window points (y up) of the scene: the badge inside and beyond the
// holder's right edge (150), the shadow beyond it below the badge, and the
// joined area's empty corner above the badge, right of the holder.
const Point BadgeInside = PointMake(140, 90);
const Point BadgeOutside = PointMake(170, 90);
const Point ShadowOutside = PointMake(185, 65);
const Point EmptyCorner = PointMake(170, 140);

} // namespace

TEST(SubviewClipping, AViewThatLetsItsSubviewsOutShowsAndHitsThemBeyondItsBounds)
{
    REQUIRE_DISPLAY();
    Scene scene(true);
    ASSERT_TRUE(scene.Shown());
    EXPECT_TRUE(scene.holder->LetsSubviewsOut());
    EXPECT_TRUE(RectEqual(scene.holder->Frame(), RectMake(50, 50, 100, 100))) << "the frame stays as set";
    EXPECT_TRUE(IsGreen(scene.At(100, 130)));
    EXPECT_TRUE(IsRed(scene.At(BadgeInside.x, BadgeInside.y)));
    EXPECT_TRUE(IsRed(scene.At(BadgeOutside.x, BadgeOutside.y))) << scene.At(BadgeOutside.x, BadgeOutside.y).name().toStdString();
    EXPECT_TRUE(IsShadowed(scene.At(ShadowOutside.x, ShadowOutside.y)))
        << scene.At(ShadowOutside.x, ShadowOutside.y).name().toStdString();
    EXPECT_TRUE(IsWhite(scene.At(EmptyCorner.x, EmptyCorner.y))) << "the joined area's rest shows what is beneath";

    EXPECT_EQ(scene.PressAt(BadgeOutside.x, BadgeOutside.y), "badge");
    EXPECT_EQ(scene.PressAt(BadgeInside.x, BadgeInside.y), "badge");
    EXPECT_EQ(scene.PressAt(ShadowOutside.x, ShadowOutside.y), "beneath") << "the shadow takes no pointer";
    EXPECT_EQ(scene.PressAt(EmptyCorner.x, EmptyCorner.y), "beneath");
    EXPECT_EQ(scene.PressAt(100, 130), "holder");

    // Hidden, the badge neither shows nor takes presses beyond the holder.
    scene.badge->SetHidden(true);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return !IsRed(scene.At(BadgeOutside.x, BadgeOutside.y)); }));
    EXPECT_TRUE(IsShadowed(scene.At(BadgeOutside.x, BadgeOutside.y)));
    EXPECT_EQ(scene.PressAt(BadgeOutside.x, BadgeOutside.y), "beneath");
    scene.badge->SetHidden(false);

    // Moved back inside, the holder's widget is its frame again.
    scene.shadow->SetFrame(RectMake(20, 10, 70, 40));
    scene.badge->SetFrame(RectMake(10, 20, 70, 40));
    QWidget* widget = scene.holder->Peer()->Widget();
    EXPECT_EQ(widget->geometry(), QRect(50, 50, 100, 100));
    EXPECT_TRUE(widget->mask().isEmpty());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return IsWhite(scene.At(BadgeOutside.x, BadgeOutside.y)); }));
    EXPECT_EQ(scene.PressAt(BadgeOutside.x, BadgeOutside.y), "beneath");
    EXPECT_EQ(scene.PressAt(70, 90), "badge");
}

TEST(SubviewClipping, AnOrdinaryViewOrOneWhoseLayerMasksCutsItsSubviewsAtItsBounds)
{
    REQUIRE_DISPLAY();
    for (bool masking : {false, true}) {
        SCOPED_TRACE(masking ? "no default clipping, layer masks to bounds" : "ordinary view");
        Scene scene(masking);
        if (masking) {
            scene.holder->SetWantsLayer(true);
            scene.holder->GetLayer()->SetMasksToBounds(true);
        }
        ASSERT_TRUE(scene.Shown());
        EXPECT_FALSE(scene.holder->LetsSubviewsOut());
        EXPECT_EQ(scene.holder->Peer()->Widget()->geometry(), QRect(50, 50, 100, 100));
        EXPECT_TRUE(IsRed(scene.At(BadgeInside.x, BadgeInside.y)));
        EXPECT_TRUE(IsWhite(scene.At(BadgeOutside.x, BadgeOutside.y)));
        EXPECT_TRUE(IsWhite(scene.At(ShadowOutside.x, ShadowOutside.y)));
        EXPECT_EQ(scene.PressAt(BadgeOutside.x, BadgeOutside.y), "beneath");
        EXPECT_EQ(scene.PressAt(BadgeInside.x, BadgeInside.y), "badge");
    }
}

TEST(SubviewClipping, AMaskingLayerTurnedOnCutsTheSubviewsAndTurnedOffFreesThemAgain)
{
    REQUIRE_DISPLAY();
    Scene scene(true);
    ASSERT_TRUE(scene.Shown());
    ASSERT_TRUE(IsRed(scene.At(BadgeOutside.x, BadgeOutside.y)));
    scene.holder->SetWantsLayer(true);
    scene.holder->GetLayer()->SetMasksToBounds(true);
    EXPECT_FALSE(scene.holder->LetsSubviewsOut());
    EXPECT_EQ(scene.holder->Peer()->Widget()->geometry(), QRect(50, 50, 100, 100));
    EXPECT_EQ(scene.badge->Peer()->Widget()->geometry(), QRect(60, 40, 70, 40)) << "placed from the frame's corner again";
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return IsWhite(scene.At(BadgeOutside.x, BadgeOutside.y)); }));
    EXPECT_TRUE(IsRed(scene.At(BadgeInside.x, BadgeInside.y)));
    EXPECT_EQ(scene.PressAt(BadgeOutside.x, BadgeOutside.y), "beneath");

    scene.holder->SetWantsLayer(false);
    EXPECT_TRUE(scene.holder->LetsSubviewsOut());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return IsRed(scene.At(BadgeOutside.x, BadgeOutside.y)); }));
    EXPECT_TRUE(IsRed(scene.At(BadgeInside.x, BadgeInside.y)));
    EXPECT_EQ(scene.PressAt(BadgeOutside.x, BadgeOutside.y), "badge");
}
