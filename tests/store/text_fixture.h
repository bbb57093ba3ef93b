// The text as the editor holds it (line index, line buffer, view at the
// top) over a scratch directory for files, with message boxes scripted.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/test_hooks_files.h"
#include "store/file_loading.h"
#include "store/indexer.h"
#include "store/line_buffer.h"
#include "store/line_index.h"
#include "store_fixture.h"

class TextTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        char pattern[] = "/tmp/tqe-text-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        g_editor.paths = Paths{};
        g_editor.paths.startDirectory = dir_;
        g_editor.view = ViewState{};
        g_editor.text.lines = LineIndexInit(1000);
        g_editor.text.buffer = LineBufferInit(g_editor.text.lines, kLineBufferSize);
        ASSERT_NE(g_editor.text.buffer, nullptr);
    }
    void TearDown() override
    {
        ReleaseLoadedFile();
        ForgetIndexerReport();
        testhooks::FailFileWritesAfter(-1);
        LineBufferDestroy(g_editor.text.buffer);
        g_editor.text.buffer = nullptr;
        LineIndexClear(g_editor.text.lines);
        LineIndexDestroy(g_editor.text.lines, 1);
        g_editor.text.lines = nullptr;
        g_editor.paths = Paths{};
        std::system(("rm -rf '" + dir_ + "'").c_str());
        StoreTest::TearDown();
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> DirectoryNames() const
    {
        std::vector<std::string> names;
        DIR* dir = opendir(dir_.c_str());
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
        return names;
    }

    // Writes the bytes to a file, opens it and waits until it is indexed.
    bool Load(const std::string& bytes, const std::string& name = "text.c")
    {
        WriteFile(Path(name), bytes);
        const bool loaded = OpenFileByName(Path(name).c_str());
        WaitForIndexer();
        return loaded;
    }

    static LineIndex& Index() { return *g_editor.text.lines; }
    static std::string TextOf(const LineEntry& entry)
    {
        return entry.text == nullptr ? std::string() : std::string(entry.text, entry.length);
    }
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < Index().count; ++i) {
            lines.push_back(TextOf(Index().entries[i]));
        }
        return lines;
    }
    static LineEntry OpenLine() { return Index().entries[Index().count]; }

    // Puts typed text into the buffer for the current line, as editing does.
    static void Type(const std::string& text)
    {
        LineBuffer& buffer = *g_editor.text.buffer;
        std::memcpy(buffer.data, text.data(), text.size());
        buffer.length = static_cast<std::uint16_t>(text.size());
        buffer.dirty = 1;
    }
    static void MoveTo(std::int32_t line)
    {
        g_editor.view.topLine = 0;
        g_editor.view.cursorRow = line;
    }
    // Uses up the pool on a system that gives no more memory, so that not
    // even a small block is left; the boxes this shows are forgotten.
    static void ExhaustPool()
    {
        testhooks::RefuseMemoryObjects(65535);
        while (PoolAlloc(65000) != nullptr) {
        }
        while (PoolAlloc(8) != nullptr) {
        }
        testhooks::Reset();
        testhooks::ScriptMessageBoxes(true);
        testhooks::RefuseMemoryObjects(65535);
    }
    // Texts of the message boxes shown so far.
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& call : testhooks::MessageBoxCalls()) {
            texts.push_back(call.text);
        }
        return texts;
    }
    static std::string Message(ULONG id)
    {
        char text[256] = {};
        WinLoadMessage(NULLHANDLE, NULLHANDLE, id, sizeof text, text);
        return text;
    }

    std::string dir_;
};
