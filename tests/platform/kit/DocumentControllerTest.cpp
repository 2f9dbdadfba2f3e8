/*
 * Tests how the shared document controller maps file names to types, opens, duplicates and closes
 * documents, and tracks the current one. The fixture registers two types, one whose maker yields a
 * PlainDocument and one whose maker yields nothing, and writes a small file to open. PlainDocument
 * records the length it read and how often it was asked for windows, which the tests use to tell
 * reading, adding and showing apart. Panels and alerts are answered by responder functions, which
 * have to be set before the call that asks.
 */
#include "DocumentTestSupport.h"

#include "kit/Document.h"
#include "kit/DocumentController.h"

#include <fstream>

using foundation::MakeRef;
using foundation::Ref;
using namespace kit;

namespace {

// Reads any regular file; counts its windows being made.
class PlainDocument : public Document {
public:
    // Accepts whatever it is given and keeps only the length, so a failed opening in these tests
    // comes from the controller's steps and not from the reading.
    bool ReadFromData(foundation::Data* data, const std::string&, Error*) override
    {
        length = data->Length();
        return true;
    }
    Ref<foundation::Data> DataOfType(const std::string&, Error*) override { return foundation::Data::Make("x", 1); }
    // Counts the calls so that a test can tell a document shown once from one shown twice or not
    // at all. The window and its controller are made as temporaries, so they live on only through
    // the references taken by what they are handed to.
    void MakeWindowControllers() override
    {
        ++madeWindows;
        AddWindowController(MakeRef<WindowController>(MakeRef<Window>(RectMake(0, 0, 100, 100), 0).Get()).Get());
    }
    size_t length = 0;
    int madeWindows = 0;
};

} // namespace

class DocumentControllerTest : public DocumentTestBase {
protected:
    void SetUp() override
    {
        DocumentTestBase::SetUp();
        controller = DocumentController::Shared();
        // Registered first, and the tests expect it as the default type. The order of the
        // extensions matters too: "plain" comes first and is the one given back for the type.
        controller->RegisterDocumentType(DocumentType{"com.example.plain", {"plain", "txt"}, []() {
                                                          return MakeRef<PlainDocument>();
                                                      }});
        // A known type whose maker answers null, for the case where the extension matches but no
        // document can be made.
        controller->RegisterDocumentType(DocumentType{"com.example.none", {"none"}, []() { return Ref<Document>(); }});
        // Five bytes under an upper-case extension. The temporary stream closes at the end of the
        // statement, so the text is on disk before a test reads it.
        std::ofstream(Path("a.TXT")) << "hello";
    }
    DocumentController* controller = nullptr;
};

TEST_F(DocumentControllerTest, TypesComeFromExtensionsWithoutCase)
{
    EXPECT_EQ(controller->DefaultType(), "com.example.plain");
    EXPECT_EQ(controller->TypeForPath("/x/a.TXT"), "com.example.plain");
    // A trailing slash, as on a folder, does not hide the extension. In the next case the dot
    // belongs to a parent folder and does not count.
    EXPECT_EQ(controller->TypeForPath("/x/pack.plain/"), "com.example.plain");
    EXPECT_EQ(controller->TypeForPath("/x.plain/readme"), "");
    EXPECT_EQ(controller->TypeForPath("/x/a.psd"), "");
    EXPECT_EQ(controller->FileExtensionForType("com.example.plain"), "plain");
    EXPECT_EQ(controller->FileExtensionForType("com.example.other"), "");
}

TEST_F(DocumentControllerTest, OpeningReadsAddsAndShowsOnceAndAgainAnswersAlreadyOpen)
{
    Document* opened = nullptr;
    // Starts as true so that the false expected below has to come from the callback.
    bool alreadyOpen = true;
    controller->OpenDocumentWithContentsOfURL(Path("a.TXT"), true, [&](Document* d, bool already, const Error&) {
        opened = d;
        alreadyOpen = already;
    });
    // Nothing pending is run first, so the callback has to have been called before the opening
    // returned.
    ASSERT_TRUE(opened);
    EXPECT_FALSE(alreadyOpen);
    auto* plain = static_cast<PlainDocument*>(opened);
    EXPECT_EQ(plain->length, 5u);
    EXPECT_EQ(plain->madeWindows, 1);
    EXPECT_EQ(controller->CurrentDocument(), opened);

    Document* again = nullptr;
    controller->OpenDocumentWithContentsOfURL(Path("a.TXT"), true, [&](Document* d, bool already, const Error&) {
        again = d;
        alreadyOpen = already;
    });
    EXPECT_EQ(again, opened);
    EXPECT_TRUE(alreadyOpen);
    // The second opening hands back the same document and makes no further windows.
    EXPECT_EQ(plain->madeWindows, 1);
    EXPECT_EQ(controller->Documents().size(), 1u);
}

TEST_F(DocumentControllerTest, OpeningWhatCannotBeOpenedAnswersAnErrorAndAddsNothing)
{
    std::ofstream(Path("b.psd")) << "8BPS";
    std::ofstream(Path("c.none")) << "x";
    // Three ways to fail: an extension no type claims, a type whose maker yields nothing, and a
    // known type whose file is missing.
    for (const std::string& path : {Path("b.psd"), Path("c.none"), Path("missing.txt")}) {
        Error error;
        // The checks inside the callback would pass unnoticed if it were never called, so the call
        // itself is checked too.
        bool called = false;
        controller->OpenDocumentWithContentsOfURL(path, true, [&](Document* d, bool, const Error& e) {
            called = true;
            EXPECT_EQ(d, nullptr);
            error = e;
        });
        EXPECT_TRUE(called) << path;
        EXPECT_TRUE(error.IsSet()) << path;
    }
    EXPECT_TRUE(controller->Documents().empty());
}

TEST_F(DocumentControllerTest, UntitledDocumentsGetTheDefaultTypeAndWindowsOnlyWhenDisplayed)
{
    Ref<Document> hidden = controller->OpenUntitledDocumentAndDisplay(false, nullptr);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->FileType(), "com.example.plain");
    EXPECT_EQ(static_cast<PlainDocument*>(hidden.Get())->madeWindows, 0);
    Ref<Document> shown = controller->OpenUntitledDocumentAndDisplay(true, nullptr);
    EXPECT_EQ(static_cast<PlainDocument*>(shown.Get())->madeWindows, 1);
    EXPECT_EQ(controller->Documents().size(), 2u);
    EXPECT_EQ(controller->CurrentDocument(), shown.Get());
    shown->Close();
    // Closing the shown document makes the hidden one current, although it never had a window.
    EXPECT_EQ(controller->CurrentDocument(), hidden.Get());
}

// A controller whose add drops the document at once (closing it), as one
// that keeps a single document does when the current one stays.
namespace {
// Does not call the base method, so a document is closed and never enters the list.
class DroppingController : public DocumentController {
public:
    void AddDocument(Document* document) override { document->Close(); }
};
} // namespace

TEST_F(DocumentControllerTest, ADocumentClosedWhileBeingAddedGetsNoWindows)
{
    Ref<DroppingController> dropping = MakeRef<DroppingController>();
    dropping->RegisterDocumentType(DocumentType{"com.example.plain", {"plain", "txt"}, []() {
                                                    return MakeRef<PlainDocument>();
                                                }});
    DocumentController::SetShared(dropping.Get());

    // The document comes back closed but not null, so the caller has to look at IsClosed before
    // making windows for it.
    Ref<Document> untitled = dropping->OpenUntitledDocumentAndDisplay(true, nullptr);
    ASSERT_TRUE(untitled);
    EXPECT_TRUE(untitled->IsClosed());
    EXPECT_EQ(static_cast<PlainDocument*>(untitled.Get())->madeWindows, 0);
    EXPECT_TRUE(untitled->WindowControllers().empty());
    EXPECT_TRUE(dropping->Documents().empty());
}

TEST_F(DocumentControllerTest, CloseAllStopsAtTheFirstRefusal)
{
    // Only the edited document raises the question. The clean one before it closes, the refusal
    // ends the run, and the later one stays open although it has no changes.
    Alert_SetResponder([](Alert*) { return AlertSecondButtonReturn; }); // Cancel
    Ref<Document> clean = controller->OpenUntitledDocumentAndDisplay(false, nullptr);
    Ref<Document> edited = controller->OpenUntitledDocumentAndDisplay(false, nullptr);
    Ref<Document> later = controller->OpenUntitledDocumentAndDisplay(false, nullptr);
    edited->UpdateChangeCount(DocumentChangeType::Done);
    int calls = 0;
    bool all = true;
    controller->CloseAllDocuments([&](bool closedAll) {
        all = closedAll;
        ++calls;
    });
    // The answer to the alert arrives with the pending work, so the result is read only after
    // this.
    RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(all);
    EXPECT_TRUE(clean->IsClosed());
    EXPECT_FALSE(edited->IsClosed());
    EXPECT_FALSE(later->IsClosed());
}

TEST_F(DocumentControllerTest, OpenDocumentOpensEveryPathThePanelChose)
{
    std::ofstream(Path("b.plain")) << "hi";
    std::vector<std::string> allowed;
    OpenPanel_SetResponder([&](OpenPanel* panel) {
        allowed = panel->AllowedFileTypes();
        return std::vector<std::string>{Path("a.TXT"), Path("b.plain")};
    });
    controller->OpenDocument();
    // The extensions of all registered types in order of registration, including those of the type
    // that cannot make a document.
    EXPECT_EQ(allowed, (std::vector<std::string>{"plain", "txt", "none"}));
    EXPECT_EQ(controller->Documents().size(), 2u);
}

TEST_F(DocumentControllerTest, DuplicateIsAnUntitledDraftReadFromTheFile)
{
    Error error;
    Ref<Document> copy = controller->DuplicateDocumentWithContentsOfURL(Path("a.TXT"), true, "a copy", &error);
    ASSERT_TRUE(copy) << error.localizedDescription;
    // The content comes from the file, but the copy does not take its path, so a save cannot land
    // on the original.
    EXPECT_TRUE(copy->FilePath().empty());
    EXPECT_TRUE(copy->IsDraft());
    EXPECT_EQ(static_cast<PlainDocument*>(copy.Get())->length, 5u);
}
