// A drag's named types: texts of a toolkit drag become the pasteboard item
// (links and pictures stay their own items, over-long texts are refused),
// and a drag made in the application carries its item and location.
#include "kit/DraggingInfo.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include <string>

TEST(DraggingInfoTest, TheTextFormatsOfAToolkitDragAreItsPasteboardItem)
{
    QMimeData data;
    data.setData("com.penolith.brushtip.index", "3");
    data.setData("com.penolith.brushtip.factory.path", "xmls/ink.03.xml");
    data.setData("com.example.huge", QByteArray(static_cast<qsizetype>(kit::DraggingInfoMaximumTextLength + 1), 'x'));
    data.setUrls({QUrl::fromLocalFile("/tmp/picture.png")});
    foundation::Ref<kit::DraggingInfo> info = kit::DraggingInfo::MakeFromMimeData(&data, kit::PointMake(4, 5));
    ASSERT_TRUE(info);
    std::string text;
    ASSERT_TRUE(info->StringForType("com.penolith.brushtip.index", &text));
    EXPECT_EQ(text, "3");
    ASSERT_TRUE(info->StringForType("com.penolith.brushtip.factory.path", &text));
    EXPECT_EQ(text, "xmls/ink.03.xml");
    EXPECT_FALSE(info->StringForType("com.example.huge", &text));
    EXPECT_FALSE(info->DraggingPasteboard()->HasType("text/uri-list"));
    ASSERT_EQ(info->Items().size(), 1u);
    EXPECT_TRUE(info->Items()[0].OffersURL());
    EXPECT_DOUBLE_EQ(info->DraggingLocation().x, 4);
    EXPECT_DOUBLE_EQ(info->DraggingLocation().y, 5);

    // No data at all: an empty item, never none.
    foundation::Ref<kit::DraggingInfo> empty = kit::DraggingInfo::MakeFromMimeData(nullptr);
    ASSERT_TRUE(empty && empty->DraggingPasteboard());
    EXPECT_TRUE(empty->DraggingPasteboard()->Types().empty());
    foundation::Ref<kit::DraggingInfo> made = kit::DraggingInfo::MakeWithPasteboard(nullptr, kit::PointMake(1, 2));
    ASSERT_TRUE(made && made->DraggingPasteboard());
}
