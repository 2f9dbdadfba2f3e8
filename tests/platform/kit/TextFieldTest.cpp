// The text field's editing model without a display: when an editing begins
// and ends, what the delegate hears, and how a formatter's answer becomes
// the field's value.
#include "kit/NumberFormatter.h"
#include "kit/TextField.h"

#include "foundation/Number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using foundation::Ref;

namespace {

// Writes each delegate message down as one line with the field's text at that moment, so a test
// can check the order of the messages and what the field held at each.
class Notes : public TextFieldDelegate {
public:
    // Asked before the typed text is stored, so the line shows the old value: typing "1" over "10"
    // gives "should begin 10".
    bool controlTextShouldBeginEditing(TextField* field) override
    {
        lines.push_back("should begin " + field->StringValue());
        return allowEditing;
    }
    void controlTextDidChange(TextField* field) override { lines.push_back("changed " + field->StringValue()); }
    void controlTextDidEndEditing(TextField* field) override { lines.push_back("ended " + field->StringValue()); }
    void controlDidFailToFormatString(TextField*, const std::string& text, const std::string& error) override
    {
        lines.push_back("refused " + text + (error.empty() ? " without reason" : " with reason"));
    }
    bool allowEditing = true;
    std::vector<std::string> lines;
};

// Both bounds belong to the range: with 16 and 8192, "+16" is accepted while "15" and "8193" are
// refused.
Ref<NumberFormatter> Bounded(long long low, long long high)
{
    Ref<NumberFormatter> formatter = NumberFormatter::Make();
    formatter->SetMinimum(foundation::Number::MakeLongLong(low).Get());
    formatter->SetMaximum(foundation::Number::MakeLongLong(high).Get());
    return formatter;
}

} // namespace

TEST(TextField, OnlyTheFirstChangeAsksToBeginAndTheCommitEndsWithTheAction)
{
    Ref<TextField> field = TextField::Make();
    Notes notes;
    field->SetDelegate(&notes);
    field->SetStringValue("10");
    int actions = 0;
    // Captures the Ref by reference; a copy held by the field's own action would keep the field
    // alive forever.
    field->SetAction([&](TextField* sender) {
        EXPECT_EQ(sender, field.Get());
        ++actions;
    });

    // TypeText takes the whole new text, not the added characters, so "1" and then "12" leaves 12
    // and not 112. Only the first call finds the field not editing and asks the delegate.
    EXPECT_TRUE(field->TypeText("1"));
    EXPECT_TRUE(field->TypeText("12"));
    EXPECT_TRUE(field->IsEditing());
    EXPECT_TRUE(field->CommitEditing());
    EXPECT_FALSE(field->IsEditing());
    // With no editing open there is nothing to refuse, so the answer is true, and neither the
    // delegate nor the action hears of it.
    EXPECT_TRUE(field->CommitEditing()); // nothing left to end: no second message

    EXPECT_EQ(notes.lines, (std::vector<std::string>{"should begin 10", "changed 1", "changed 12", "ended 12"}));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(field->IntegerValue(), 12);
}

TEST(TextField, ARefusedBeginDropsTheTypedChange)
{
    Ref<TextField> field = TextField::Make();
    Notes notes;
    notes.allowEditing = false;
    field->SetDelegate(&notes);
    field->SetStringValue("abc");

    // The delegate's refusal makes TypeText answer false before anything is stored, so no
    // "changed" line follows.
    EXPECT_FALSE(field->TypeText("abcd"));
    EXPECT_EQ(field->StringValue(), "abc");
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"should begin abc"}));
}

TEST(TextField, ALabelTakesNoTyping)
{
    Ref<TextField> label = TextField::MakeLabel("Width");
    EXPECT_FALSE(label->IsEditable());
    EXPECT_FALSE(label->AcceptsFirstResponder());
    // The label is not editable, so the typing is turned down and the text stays.
    EXPECT_FALSE(label->TypeText("Height"));
    EXPECT_EQ(label->StringValue(), "Width");
}

TEST(TextField, TheFormatterDecidesTheCommittedValue)
{
    struct Case {
        const char* typed;
        bool accepted;
        const char* shownAfter;
        long long value;
    };
    // The value column is compared only for accepted rows; the zeros in the others are fillers. An
    // accepted text is shown again as the formatter writes it, so " 640 " loses its spaces and
    // "+16" its sign.
    const Case cases[] = {
        {" 640 ", true, "640", 640},
        {"+16", true, "16", 16},
        {"15", false, "15", 0},       // below the minimum: stays as typed, editing
        {"8193", false, "8193", 0},   // above the maximum
        {"12px", false, "12px", 0},   // not a number
        {"", false, "", 0},
        {"99999999999999999999", false, "99999999999999999999", 0}, // past 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Ref<TextField> field = TextField::Make();
        Notes notes;
        field->SetDelegate(&notes);
        // The temporary Ref ends with this statement, so the field has to keep its own reference
        // to the formatter for the commit below.
        field->SetFormatter(Bounded(16, 8192).Get());
        field->SetIntegerValue(100);
        ASSERT_TRUE(field->TypeText(c.typed));
        // A refused commit leaves the editing open with the text as typed, so the user can correct
        // it.
        EXPECT_EQ(field->CommitEditing(), c.accepted);
        EXPECT_EQ(field->StringValue(), c.shownAfter);
        EXPECT_EQ(field->IsEditing(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(field->IntegerValue(), c.value);
            // The "ended" line already has the rewritten text, so the formatter's answer is stored
            // before the delegate is told.
            EXPECT_EQ(notes.lines.back(), std::string("ended ") + c.shownAfter);
        } else {
            EXPECT_EQ(notes.lines.back(), std::string("refused ") + c.typed + " with reason");
        }
    }
}

TEST(TextField, SettingTheValueEndsAnEditingQuietly)
{
    Ref<TextField> field = TextField::Make();
    Notes notes;
    field->SetDelegate(&notes);
    field->SetFormatter(NumberFormatter::Make().Get());
    ASSERT_TRUE(field->TypeText("7"));
    // Setting a value from code drops the typed 7 and closes the editing without an "ended" or
    // "refused" line, so the list stops at "changed 7".
    field->SetIntegerValue(3000);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(field->StringValue(), "3000");
    EXPECT_EQ(field->IntegerValue(), 3000);
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"should begin ", "changed 7"}));
    // The next change is a new editing.
    ASSERT_TRUE(field->TypeText("30"));
    EXPECT_EQ(notes.lines[2], "should begin 3000");
}

TEST(NumberFormatter, LeadingIntegerReadsAsThePlatformsIntegerValue)
{
    struct Case {
        const char* text;
        long long value;
    };
    // Leading spaces are skipped and reading stops at the first character that is not a digit, so
    // "  42abc" is 42, and no digits at all is 0. Values past 64 bits stick at the nearest limit.
    // This is looser than the formatter, which refuses "12px" and the empty text. The lowest value
    // is written as a subtraction because its digits alone do not fit a long long.
    const Case cases[] = {
        {"3000", 3000}, {"  42abc", 42}, {"-5", -5}, {"abc", 0}, {"", 0}, {"+", 0},
        {"99999999999999999999", 9223372036854775807LL}, {"-99999999999999999999", -9223372036854775807LL - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberFormatter_LeadingInteger(c.text), c.value);
    }
}
