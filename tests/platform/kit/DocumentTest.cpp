/*
 * Tests a document's life: counting changes, saving through the panel or straight to a path,
 * reading back, asking before it closes, and closing. NoteDocument keeps one text inside a folder,
 * so a save goes from the text through a file wrapper to disk and a read goes the other way. The
 * fixture registers its type, adds one document to the shared controller and answers the save
 * panel from a member that each test sets. Panels and alerts on a document answer later, so those
 * tests run the pending work before they look at the result. The last test runs a save panel
 * without a document, to see how a typed name and the selected type settle the final path.
 */
#include "DocumentTestSupport.h"

#include "kit/Document.h"
#include "kit/DocumentController.h"

#include <fstream>

using foundation::MakeRef;
using foundation::Ref;
using namespace kit;

namespace {

// A document of one text kept as "Contents.txt" inside a folder ("note"
// files); `failWrite` makes its wrapper fail.
class NoteDocument : public Document {
public:
    // Refuses a plain file as well as a folder without "Contents.txt". Both leave the text as it
    // was and set error 1 in the domain "Notes", which the reading test looks for.
    bool ReadFromFileWrapper(FileWrapper* wrapper, const std::string&, Error* error) override
    {
        FileWrapper* file = wrapper->IsDirectory() ? wrapper->ChildNamed("Contents.txt") : nullptr;
        if (!file) {
            Error_Set(error, Error_Make("Notes", 1, "no contents"));
            return false;
        }
        const foundation::Data* data = file->RegularFileContents();
        // The length is passed along because the bytes need not end in a zero.
        text.assign(reinterpret_cast<const char*>(data->Bytes()), data->Length());
        return true;
    }
    // Builds the folder anew from the current text on each save. Null together with an error is
    // how a failed write is reported, and code 2 lets a test recognise this failure.
    Ref<FileWrapper> FileWrapperOfType(const std::string&, Error* error) override
    {
        if (failWrite) {
            Error_Set(error, Error_Make("Notes", 2, "cannot write"));
            return nullptr;
        }
        Ref<FileWrapper> folder = FileWrapper::MakeDirectory();
        folder->AddRegularFile(foundation::Data::Make(text.data(), text.size()).Get(), "Contents.txt");
        return folder;
    }
    // Keeps the message in place of showing it, so a test can see which failures reached the
    // person.
    void PresentError(const Error& error) override { presented.push_back(error.localizedDescription); }
    std::string text;
    bool failWrite = false;
    std::vector<std::string> presented;
};

// Reads the note's text from disk, past the document, so the tests see what was really written. A
// missing file gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path + "/Contents.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Each test starts with an untitled, unedited document whose text is "first", already known to the
// shared controller.
class DocumentTest : public DocumentTestBase {
protected:
    void SetUp() override
    {
        DocumentTestBase::SetUp();
        DocumentController::Shared()->RegisterDocumentType(
            DocumentType{"com.example.note", {"note"}, []() { return MakeRef<NoteDocument>(); }});
        document = MakeRef<NoteDocument>();
        document->SetFileType("com.example.note");
        document->text = "first";
        DocumentController::Shared()->AddDocument(document.Get());
        // Notes what the panel offered and answers with the path the test chose. chosenPath is
        // read when the panel runs, so a test may set it after SetUp; left empty, it counts as a
        // cancel.
        SavePanel_SetResponder([this](SavePanel* panel) {
            proposedName = panel->NameFieldStringValue();
            // Cleared on each run, so the list shows the latest panel only.
            allowed.clear();
            for (const SavePanelFileType& type : panel->FileTypes())
                allowed.push_back(type.type);
            selected = panel->SelectedFileType();
            return chosenPath;
        });
    }
    Ref<NoteDocument> document;
    std::string chosenPath;
    std::string proposedName;
    std::vector<std::string> allowed;
    std::string selected;
};

// The count runs 1, 2, 1 (edited), 0 (clean), -1 (edited) and is then cleared to 0. Edited means
// different from zero, not above it.
TEST_F(DocumentTest, ChangeCountFollowsDoneUndoneAndCleared)
{
    EXPECT_FALSE(document->IsDocumentEdited());
    document->UpdateChangeCount(DocumentChangeType::Done);
    document->UpdateChangeCount(DocumentChangeType::Done);
    document->UpdateChangeCount(DocumentChangeType::Undone);
    EXPECT_TRUE(document->IsDocumentEdited());
    document->UpdateChangeCount(DocumentChangeType::Undone);
    EXPECT_FALSE(document->IsDocumentEdited());
    document->UpdateChangeCount(DocumentChangeType::Undone); // undone past the save: edited again
    EXPECT_TRUE(document->IsDocumentEdited());
    document->UpdateChangeCount(DocumentChangeType::Cleared);
    EXPECT_FALSE(document->IsDocumentEdited());
}

TEST_F(DocumentTest, SavingAnUntitledDocumentRunsTheSavePanelAndTakesThePath)
{
    document->UpdateChangeCount(DocumentChangeType::Done);
    chosenPath = Path("Shopping"); // the extension is added
    bool saved = false;
    int calls = 0;
    document->SaveDocumentWithCompletion([&](Document*, bool flag) {
        saved = flag;
        ++calls;
    });
    EXPECT_EQ(calls, 0); // the sheet answers later
    RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(saved);
    EXPECT_EQ(proposedName, "Untitled.note");
    // Every registered type is offered, the document's own selected.
    EXPECT_EQ(allowed, (std::vector<std::string>{"com.example.note"}));
    EXPECT_EQ(selected, "com.example.note");
    // "Shopping" had no known extension, so the selected type added its own.
    EXPECT_EQ(document->FilePath(), Path("Shopping.note"));
    EXPECT_FALSE(document->IsDocumentEdited());
    EXPECT_EQ(ReadText(Path("Shopping.note")), "first");

    // In place from now on, no panel.
    chosenPath = "";
    // A second panel would now be answered with a cancel and leave "first" on disk, so finding
    // "second" shows that none ran.
    document->text = "second";
    document->SaveDocument();
    EXPECT_EQ(ReadText(Path("Shopping.note")), "second");
}

TEST_F(DocumentTest, CancellingTheSavePanelSavesNothing)
{
    document->UpdateChangeCount(DocumentChangeType::Done);
    // Starts as true: a cancel has to be reported as false, not just passed over in silence.
    bool saved = true;
    document->SaveDocumentWithCompletion([&](Document*, bool flag) { saved = flag; });
    RunPending();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(document->FilePath().empty());
    EXPECT_TRUE(document->IsDocumentEdited());
}

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileTheOldPathAndTheChanges)
{
    // Puts a good file on disk first, so there is something the failed saves could damage.
    ASSERT_TRUE(document->SaveToPath(Path("Old.note"), "com.example.note", SaveOperation::Save, nullptr));
    document->text = "changed";
    document->UpdateChangeCount(DocumentChangeType::Done);
    document->failWrite = true;
    Error error;
    EXPECT_FALSE(document->SaveToPath(Path("New.note"), "com.example.note", SaveOperation::SaveAs, &error));
    // The code set by FileWrapperOfType reaches the caller unchanged.
    EXPECT_EQ(error.code, 2);
    EXPECT_EQ(document->FilePath(), Path("Old.note"));
    EXPECT_TRUE(document->IsDocumentEdited());
    EXPECT_FALSE(std::filesystem::exists(Path("New.note")));

    document->SaveDocument();
    // Exactly one message: SaveToPath handed its error to the caller, and only SaveDocument, which
    // has nowhere to return one, presented it.
    EXPECT_EQ(document->presented, (std::vector<std::string>{"cannot write"}));
    // The text in memory is "changed" by now, so the old content shows that the failed write did
    // not touch the file.
    EXPECT_EQ(ReadText(Path("Old.note")), "first");
}

TEST_F(DocumentTest, SaveToWritesACopyWithoutMovingTheDocument)
{
    ASSERT_TRUE(document->SaveToPath(Path("Mine.note"), "com.example.note", SaveOperation::Save, nullptr));
    document->UpdateChangeCount(DocumentChangeType::Done);
    // Unlike Save, SaveTo neither moves the document nor clears its changes: its own file still
    // lacks them.
    ASSERT_TRUE(document->SaveToPath(Path("Copy.note"), "com.example.note", SaveOperation::SaveTo, nullptr));
    EXPECT_EQ(document->FilePath(), Path("Mine.note"));
    EXPECT_TRUE(document->IsDocumentEdited());
    EXPECT_EQ(ReadText(Path("Copy.note")), "first");
}

TEST_F(DocumentTest, ReadingTakesPathAndTypeAndRefusesWhatTheSubclassRefuses)
{
    ASSERT_TRUE(document->SaveToPath(Path("Mine.note"), "com.example.note", SaveOperation::Save, nullptr));
    Ref<NoteDocument> reader = MakeRef<NoteDocument>();
    Error error;
    ASSERT_TRUE(reader->ReadFromPath(Path("Mine.note"), "com.example.note", &error));
    EXPECT_EQ(reader->text, "first");
    EXPECT_EQ(reader->FilePath(), Path("Mine.note"));
    EXPECT_EQ(reader->DisplayName(), "Mine.note");

    // An empty folder has the right extension but no "Contents.txt", so the subclass is what
    // refuses it, and the path is not taken.
    std::filesystem::create_directory(Path("Empty.note"));
    Ref<NoteDocument> refused = MakeRef<NoteDocument>();
    EXPECT_FALSE(refused->ReadFromPath(Path("Empty.note"), "com.example.note", &error));
    EXPECT_EQ(error.domain, "Notes");
    EXPECT_TRUE(refused->FilePath().empty());
}

// One way of answering the question. An empty saveAt stands for cancelling the save panel and
// matters only when the alert's answer is to save.
struct CloseCase {
    const char* name;
    long answer;        // the alert's button
    std::string saveAt; // the save panel's answer
    bool shouldClose;
    bool savedFile;
};

// Adds the parameter to the document fixture, so each case begins with the same fresh document and
// save panel responder.
class DocumentCloseTest : public DocumentTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DocumentCloseTest, TheQuestionBeforeClosingAnswersAsThePersonChose)
{
    const CloseCase& c = GetParam();
    std::vector<std::string> buttons;
    Alert_SetResponder([&](Alert* alert) {
        buttons = alert->ButtonTitles();
        return c.answer;
    });
    // An empty answer is kept empty and not turned into a path, since the responder has to hand
    // the panel a cancel.
    chosenPath = c.saveAt.empty() ? "" : Path(c.saveAt);
    document->UpdateChangeCount(DocumentChangeType::Done);
    int calls = 0;
    // Starts as the opposite of what is expected, so a callback that never runs cannot pass.
    bool answer = !c.shouldClose;
    document->CanCloseDocument([&](Document* asked, bool flag) {
        EXPECT_EQ(asked, document.Get());
        answer = flag;
        ++calls;
    });
    // Saving takes two answers, first the alert's and then the panel's, and each may need a pass
    // of its own. The extra passes also show that the callback runs only once.
    for (int pass = 0; pass < 3; ++pass)
        RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, c.shouldClose);
    // The titles stand in button order, so the third button is the one that closes without saving.
    EXPECT_EQ(buttons, (std::vector<std::string>{"Save", "Cancel", "Don't Save"}));
    EXPECT_EQ(std::filesystem::exists(Path("Saved.note")), c.savedFile);
}

// In the last case the person chooses to save but cancels the panel: the document has to stay
// open, or the changes would be lost. The names become parts of test names, which allow no
// apostrophe or space, hence "DontSave".
INSTANTIATE_TEST_SUITE_P(Answers, DocumentCloseTest,
                         ::testing::Values(CloseCase{"Cancel", AlertSecondButtonReturn, "", false, false},
                                           CloseCase{"DontSave", AlertThirdButtonReturn, "", true, false},
                                           CloseCase{"SaveThere", AlertFirstButtonReturn, "Saved.note", true, true},
                                           CloseCase{"SaveCancelled", AlertFirstButtonReturn, "", false, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, AnUneditedDocumentMayCloseAtOnceWithoutAQuestion)
{
    bool asked = false;
    Alert_SetResponder([&](Alert*) {
        asked = true;
        return AlertSecondButtonReturn;
    });
    bool answer = false;
    document->CanCloseDocument([&](Document*, bool flag) { answer = flag; });
    // No pending work is run here: without changes the answer comes before the call returns.
    EXPECT_TRUE(answer);
    EXPECT_FALSE(asked);
}

TEST_F(DocumentTest, CloseLeavesTheControllerAndLetsGoOfItsWindowsOnce)
{
    Ref<WindowController> main = MakeRef<WindowController>(MakeRef<Window>(RectMake(0, 0, 100, 100), 0).Get());
    Ref<ViewController> content = MakeRef<ViewController>();
    main->SetContentViewController(content.Get());
    // The content now points back at the document, a link Close has to undo along with the
    // controller's own.
    content->SetRepresentedObject(document.Get());
    document->AddWindowController(main.Get());
    main->SetShouldCloseDocument(true);
    document->ShowWindows();
    EXPECT_EQ(DocumentController::Shared()->CurrentDocument(), document.Get());

    document->Close();
    // Closing twice has to be harmless, since a window that closes its document can lead back into
    // Close.
    document->Close();
    EXPECT_TRUE(DocumentController::Shared()->Documents().empty());
    EXPECT_EQ(main->GetDocument(), nullptr);
    EXPECT_EQ(content->RepresentedObject(), nullptr);
    EXPECT_FALSE(main->GetWindow()->IsVisible());
    EXPECT_EQ(DocumentController::Shared()->CurrentDocument(), nullptr);
}

// The save panel's choice of type: the typed name's extension decides
// ("x.png" is a PNG whatever choice is selected, never "x.png.note"), a
// name without a known extension takes the selected choice's first one.
TEST(SavePanelFileTypes, TheTypedExtensionChoosesTheTypeElseTheSelectedChoiceAppendsItsOwn)
{
    struct Case {
        const char* typed;
        const char* selected;
        const char* path;
        const char* type;
    };
    // "x.PNG" matches without regard to case and keeps its spelling, while "x.txt" names no listed
    // type and gets ".note" added. In "/d.png/x" the dot belongs to the folder, and in "/d/.png"
    // the leading dot starts a name, not an extension, so ".png" is added.
    const Case cases[] = {
        {"/d/x.png", "com.example.note", "/d/x.png", "public.png"},
        {"/d/x.PNG", "com.example.note", "/d/x.PNG", "public.png"},
        {"/d/x.jpeg", "public.png", "/d/x.jpeg", "public.jpeg"},
        {"/d/x", "public.jpeg", "/d/x.jpg", "public.jpeg"},
        {"/d/x.txt", "com.example.note", "/d/x.txt.note", "com.example.note"},
        {"/d.png/x", "com.example.note", "/d.png/x.note", "com.example.note"},
        {"/d/.png", "public.png", "/d/.png.png", "public.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Ref<SavePanel> panel = SavePanel::Make();
        panel->SetFileTypes({{"com.example.note", "Note", {"note"}},
                             {"public.png", "PNG image", {"png"}},
                             {"public.jpeg", "JPEG image", {"jpg", "jpeg"}}});
        panel->SetSelectedFileType(c.selected);
        std::string typed = c.typed;
        // Takes its own copy of the name, because the responder stays set after this pass of the
        // loop has ended.
        SavePanel_SetResponder([typed](SavePanel*) { return typed; });
        EXPECT_EQ(panel->RunModal(), ModalResponseOK);
        EXPECT_EQ(panel->Path(), c.path);
        // The typed extension also changes the selection: "/d/x.jpeg" starts with PNG selected and
        // ends as JPEG.
        EXPECT_EQ(panel->SelectedFileType(), c.type);
    }
    // The responder is shared by every panel, so it is removed for the tests that follow.
    SavePanel_SetResponder(nullptr);
}
