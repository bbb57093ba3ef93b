// Saves that keep what the user relies on, through the running editor: a
// file another program changed meanwhile is not overwritten unasked, a file
// with other hard links keeps them, a writable file in a folder that may not
// be written is written in place, leftovers of killed saves go, and a newer
// rescue file is pointed out when its file is opened.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "commands/command_id.h"
#include "commands/command_registry.h"
#include "platform/testing/test_hooks_keys.h"
#include "ended_process.h"
#include "running_editor.h"
#include "store/file_loading.h"
#include "store/file_saving.h"
#include "store/line_buffer.h"

namespace {

namespace fs = std::filesystem;

class SafeSave : public RunningEditor {
protected:
    // Starts on `name` holding "one\r\ntwo\r\n" and types "X" at its start.
    void StartAndEdit(const std::string& name = "doc.txt")
    {
        ASSERT_TRUE(StartOnFile(name, "one\r\ntwo\r\n"));
        g_editor.flags.insertMode = true;
        Stroke("", "X");
        ASSERT_TRUE(g_editor.text.buffer->dirty);
    }
    void Stroke(const std::string& keys, const std::string& text = "")
    {
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, text, false}));
        ASSERT_TRUE(testhooks::SendKey(g_editor.windows.edit, {keys, text, true}));
        Settle();
    }
    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string Message(ULONG id)
    {
        char text[512] = {};
        WinLoadMessage(NULLHANDLE, NULLHANDLE, id, sizeof text, text);
        return text;
    }
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& call : testhooks::MessageBoxCalls()) {
            texts.push_back(call.text);
        }
        return texts;
    }
    static ino_t Inode(const fs::path& path)
    {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static constexpr char kSaved[] = "Xone\r\ntwo\r\n\x1A";
};

TEST_F(SafeSave, AFileAnotherProgramChangedIsOverwrittenOnlyWhenTheUserSaysSo)
{
    const struct {
        const char* what;
        void (*change)(const fs::path&);
    } cases[] = {
        {"replaced by a new file",
         [](const fs::path& file) {
             std::ofstream(file.string() + ".new", std::ios::binary) << "theirs\r\n";
             fs::rename(file.string() + ".new", file);
         }},
        {"written where it lies",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "more\r\n"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAndEdit();
        const fs::path file = scratch_ / "doc.txt";
        c.change(file);
        const std::string theirs = Read(file);

        testhooks::QueueMessageBoxAnswer(MBID_NO);
        RunCommand(cmd::kSave);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Message(60)});
        EXPECT_EQ(Read(file), theirs) << "No keeps the other program's work";
        EXPECT_TRUE(g_editor.text.documentModified);

        testhooks::QueueMessageBoxAnswer(MBID_YES);
        RunCommand(cmd::kSave);
        EXPECT_EQ(Read(file), kSaved);
        EXPECT_FALSE(g_editor.text.documentModified);
        // The file as written is what the next save compares with.
        Stroke("", "Y");
        RunCommand(cmd::kSave);
        EXPECT_EQ(Read(file), "XYone\r\ntwo\r\n\x1A");
        EXPECT_EQ(testhooks::MessageBoxCalls().size(), 2u) << "no question the second time";
        CloseAndShutDown();
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        fs::remove(file);
    }
}

// A rename would leave the other names on the old text: the file is written
// where it lies, its rescue copy made first and removed after.
TEST_F(SafeSave, AFileWithOtherHardLinksKeepsThem)
{
    StartAndEdit();
    const fs::path file = scratch_ / "doc.txt";
    fs::create_hard_link(file, scratch_ / "other-name.txt");
    const ino_t inode = Inode(file);

    ASSERT_TRUE(RunCommand(cmd::kSave));
    EXPECT_EQ(Read(file), kSaved);
    EXPECT_EQ(Read(scratch_ / "other-name.txt"), kSaved);
    EXPECT_EQ(Inode(file), inode);
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.txt", "other-name.txt"}));
    EXPECT_TRUE(Boxes().empty());
}

// Root writes any folder, so the folder is made unwritable for another user,
// who then runs the save in a child process.
TEST_F(SafeSave, AWritableFileInAFolderThatMayNotBeWrittenIsWrittenInPlace)
{
    const fs::path folder = scratch_ / "read-only";
    fs::create_directory(folder);
    StartAndEdit("read-only/doc.txt");
    const fs::path file = folder / "doc.txt";
    const ino_t inode = Inode(file);
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(folder.c_str(), nobody, nobody), 0);
        // The rescue file goes to the settings folder when the folder refuses it.
        setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
        fs::create_directories(scratch_ / "config");
        fs::permissions(scratch_ / "config", fs::perms::all);
        fs::permissions(scratch_, fs::perms::all);
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(3);
        }
        _exit(SaveFile() && testhooks::MessageBoxCalls().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read(file), kSaved);
    EXPECT_EQ(Inode(file), inode);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "nothing else in the folder";
}

// What a killed save leaves, "NAME.tqe-save-PID-N" (or the older hidden
// ".NAME.tqe-PID-N"), goes at the next save in that folder when its process
// is gone and the file is the user's; a running process's file stays.
TEST_F(SafeSave, LeftoversOfKilledSavesGoAtTheNextSaveInTheFolder)
{
    const std::string dead = std::to_string(PidOfAnEndedProcess());
    const std::string alive = std::to_string(getppid());
    StartAndEdit();
    for (const std::string& name : {"doc.txt.tqe-save-" + dead + "-0", "other.c.tqe-save-" + dead + "-7",
                                    ".doc.txt.tqe-" + dead + "-2", "doc.txt.tqe-save-" + alive + "-1",
                                    std::string("notes.tqe-save-draft")}) {
        std::ofstream(scratch_ / name) << "partial";
    }
    ASSERT_TRUE(RunCommand(cmd::kSave));
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.txt", "doc.txt.tqe-save-" + alive + "-1",
                                                 "notes.tqe-save-draft"}));
    EXPECT_EQ(Read(scratch_ / "doc.txt"), kSaved);
}

TEST_F(SafeSave, OpeningAFileWithANewerRescueFileNamesIt)
{
    ASSERT_TRUE(StartOnFile("start.txt", ""));
    const fs::path file = scratch_ / "doc.txt";
    const fs::path rescue = scratch_ / "doc.txt.tqe-rescue";
    std::ofstream(rescue) << "rescued\r\n";
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "newer" : "older");
        std::ofstream(file) << "one\r\n";
        fs::last_write_time(rescue, fs::last_write_time(file) + std::chrono::seconds(newer ? 5 : -5));
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        ASSERT_TRUE(OpenFileByName(file.c_str()));
        if (newer) {
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_NE(Boxes()[0].find(rescue.string()), std::string::npos) << Boxes()[0];
        } else {
            EXPECT_TRUE(Boxes().empty());
        }
        EXPECT_EQ(Read(file), "one\r\n") << "nothing is replaced";
    }
}

}  // namespace
