// The file-access library as the engine binds it: full paths with either separator, Windows-style
// status codes, and buffer copies bounded by the sizes given.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Loads the library at run time and checks its results against files made and read with the
// standard library, so the two sides stay independent. The fixture opens the library, makes an
// empty folder and runs the library's start-up call before each test. Tests then fetch exported
// functions by name; sizes, flags and handles travel as doubles. Some calls build on what the
// library keeps between them: the last status, the loaded buffer and the current search.
class NsfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(NSFS_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the name, so whatever an earlier one left is removed first.
        folder_ = fs::temp_directory_path() / ("nsfs_test_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_EQ(Real<double (*)()>("nsfs_init_raw")(), 1.0);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        if (library_ != nullptr) dlclose(library_);
    }

    template <class F>
    F Real(const char* name) {
        // Nothing compares F with the exported function, so it must match the real signature
        // exactly. The pointer is good only until TearDown closes the library.
        return reinterpret_cast<F>(dlsym(library_, name));
    }
    // A path written the way the game writes them, with a backslash before the file name.
    std::string GamePath(const char* file) const { return folder_.string() + "\\" + file; }
    void Write(const char* file, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the library is called.
        std::ofstream(folder_ / file, std::ios::binary) << bytes;
    }
    std::string Read(const char* file) const {
        std::ifstream in(folder_ / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void* library_ = nullptr;
    fs::path folder_;
};

TEST_F(NsfsTest, FilesAtFullPathsWithStatusCodes) {
    auto exists = Real<double (*)(const char*)>("file_exists_ns");
    auto copy = Real<double (*)(const char*, const char*)>("file_copy_ns");
    auto remove = Real<double (*)(const char*)>("file_delete_ns");
    auto status = Real<double (*)()>("nsfs_get_status");
    Write("a.qzr", "first");
    Write("b.qzr", "older");
    EXPECT_GT(exists(GamePath("a.qzr").c_str()), 0.5);
    EXPECT_EQ(exists(GamePath("none.qzr").c_str()), 0.0);
    // The status describes the latest call: a missing file leaves 2, and the successful copy below
    // sets it back to 0.
    EXPECT_EQ(status(), 2.0);
    // A copy replaces the destination.
    EXPECT_EQ(copy(GamePath("a.qzr").c_str(), GamePath("b.qzr").c_str()), 1.0);
    EXPECT_EQ(Read("b.qzr"), "first");
    EXPECT_EQ(status(), 0.0);
    EXPECT_EQ(remove(GamePath("b.qzr").c_str()), 1.0);
    EXPECT_EQ(remove(GamePath("b.qzr").c_str()), 0.0);
    EXPECT_EQ(status(), 2.0);
}

// The copy's temporary file is made afresh: a link or a file already holding its name is neither
// written through nor kept.
TEST_F(NsfsTest, ACopyNeverGoesThroughWhatHoldsItsTemporaryName) {
    auto copy = Real<double (*)(const char*, const char*)>("file_copy_ns");
    Write("score.qzr", "scores");
    Write("elsewhere.txt", "not the game's");
    // The library runs in this process, so getpid() gives the same number that ends its temporary
    // name.
    const fs::path part = folder_ / ("mirror.qzr.part" + std::to_string(getpid()));
    fs::create_symlink(folder_ / "elsewhere.txt", part);
    EXPECT_EQ(copy(GamePath("score.qzr").c_str(), GamePath("mirror.qzr").c_str()), 1.0);
    EXPECT_EQ(Read("elsewhere.txt"), "not the game's");
    EXPECT_EQ(Read("mirror.qzr"), "scores");
    // Read follows links, so the right contents alone would not show that the destination is a
    // file of its own.
    EXPECT_FALSE(fs::is_symlink(folder_ / "mirror.qzr"));
    // symlink_status looks at the name itself; following the link would report on its target
    // instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(part)));

    Write("score.qzr", "newer scores");
    Write(part.filename().c_str(), "a leftover");
    EXPECT_EQ(copy(GamePath("score.qzr").c_str(), GamePath("mirror.qzr").c_str()), 1.0);
    EXPECT_EQ(Read("mirror.qzr"), "newer scores");
    EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
}

TEST_F(NsfsTest, BufferCopiesStayWithinTheSizeGiven) {
    auto load1 = Real<double (*)(const char*)>("buffer_load_ns_raw1");
    auto load2 = Real<double (*)(const char*, double)>("buffer_load_ns_raw2");
    auto save = Real<double (*)(const char*, const char*, double)>("buffer_save_ns_raw");
    Write("data.bin", "0123456789");
    // Loading takes two steps: the first call reads the file and returns its size, the second
    // copies the held bytes out. They stay held after a copy, as the two load2 calls show.
    ASSERT_EQ(load1(GamePath("data.bin").c_str()), 10.0);
    // A caller that gives a smaller buffer gets only that much: the byte past it stays untouched.
    char small[5] = {'x', 'x', 'x', 'x', '!'};
    EXPECT_EQ(load2(small, 4), 4.0);
    EXPECT_EQ(std::string(small, 5), "0123!");
    // A larger buffer gets the file's bytes and no more.
    char large[16];
    std::memset(large, '-', sizeof large);
    EXPECT_EQ(load2(large, 16), 10.0);
    EXPECT_EQ(std::string(large, 12), "0123456789--");
    EXPECT_LT(load1(GamePath("missing.bin").c_str()), 0.0);

    EXPECT_EQ(save("abc", GamePath("out.bin").c_str(), 2), 1.0);
    EXPECT_EQ(Read("out.bin"), "ab");
}

TEST_F(NsfsTest, TextFilesAndSearches) {
    auto open_write = Real<double (*)(const char*, double)>("file_text_open_write_ns");
    auto open_read = Real<double (*)(const char*, double)>("file_text_open_read_ns");
    auto write_line = Real<double (*)(double, const char*)>("file_text_write_line_ns");
    auto read_line = Real<const char* (*)(double)>("file_text_read_line_ns");
    auto close = Real<double (*)(double)>("file_text_close_ns");
    auto eof = Real<double (*)(double)>("file_text_eof_ns");
    auto find_first = Real<const char* (*)(const char*)>("file_find_first_ns");
    auto find_next = Real<const char* (*)()>("file_find_next_ns");

    const double out = open_write(GamePath("lines.txt").c_str(), 0);
    ASSERT_GE(out, 1.0);
    write_line(out, "one");
    write_line(out, "two");
    EXPECT_EQ(close(out), 1.0);
    EXPECT_EQ(Read("lines.txt"), "one\r\ntwo\r\n");
    const double in = open_read(GamePath("lines.txt").c_str(), 0);
    EXPECT_STREQ(read_line(in), "one");
    EXPECT_STREQ(read_line(in), "two");
    // The end is reported as soon as the last line has been read, with no failed read needed
    // first.
    EXPECT_EQ(eof(in), 1.0);
    close(in);
    EXPECT_EQ(close(in), 0.0);

    const std::string found = find_first(GamePath("*.txt").c_str());
    EXPECT_EQ(found, "lines.txt");
    // find_next takes no argument: it continues the search find_first began, and an empty string
    // marks its end.
    EXPECT_STREQ(find_next(), "");
}

}  // namespace
