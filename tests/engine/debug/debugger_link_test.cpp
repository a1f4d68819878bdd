// The debugger link driven by a scripted client over 127.0.0.1: the handshake, the instance record,
// data-structure ranges, the call stack at a breakpoint, and malformed requests.
#include "engine/debug/debugger_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/code/bytecode_breakpoints.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/error_channel.h"
#include "engine/code/value_conversions.h"
#include "engine/data/game_header.h"
#include "engine/debug/debug_state.h"
#include "engine/debug/debugger_writers.h"
#include "engine/debug/frame_profiler.h"
#include "engine/event/game_run.h"
#include "engine/event/step_hooks.h"
#include "engine/function/function_interaction.h"
#include "engine/function/function_misc.h"
#include "engine/graphics/application_surface.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/window_views.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"
#include "engine/networking/socket_layer.h"
#include "engine/networking/vq_socket.h"
#include "engine/object/object.h"
#include "engine/room/run_command.h"
#include "engine/run/main_loop.h"
#include "engine/script_object/js_object.h"
#include "engine/sprite/sprite_table.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_tables.h"
#include "engine/variable/global_variables.h"
#include "platform/dialog/dialog_window.h"
#include "platform/dialog/text_entry_dialog.h"
#include "platform/window/message_box.h"
#include "tests/engine/code/bytecode_fixture.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/debug/debugger_reply.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/sprite/sprite_test_support.h"
#include "tests/platform/window/box_answerer.h"
#include "tools/packer/bytecode_assembler.h"

namespace {

// Appends a word low byte first, whatever the byte order of the machine: 0x01020304 becomes 04 03
// 02 01.
void put(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(word >> (8 * i)));
}

// A request: the header with its length, the command, then the data words.
std::vector<uint8_t> request(uint32_t command, std::initializer_list<uint32_t> data = {}) {
    std::vector<uint8_t> bytes;
    put(bytes, kDebuggerPacketMagic);
    // This word must be exactly 44: the malformed-request test sends 45 in its place and the link
    // closes the connection.
    put(bytes, 44);
    // The length counts the whole request with its 16 header bytes, so four data words give 32. It
    // sits at byte 8, where the callers that append raw data afterwards overwrite it.
    put(bytes, uint32_t(16 + 4 * data.size()));
    put(bytes, command);
    for (uint32_t w : data) put(bytes, w);
    return bytes;
}

// The length includes the closing zero and no padding follows: "hi" is sent as 3, then 'h', 'i',
// 0.
void put_text(std::vector<uint8_t>& bytes, const std::string& text) {
    put(bytes, uint32_t(text.size() + 1));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// A code record as a debugger compiles it: the bytecode with its names left to patch.
struct CodeRecord {
    using References = std::vector<std::pair<std::string, std::vector<uint32_t>>>;
    CodeRecord(std::string text_, References variables_ = {}, References functions_ = {},
               std::vector<std::string> strings_ = {}, std::vector<uint32_t> pushes_ = {},
               std::vector<uint8_t> raw_ = {})
        : text(std::move(text_)),
          variables(std::move(variables_)),
          functions(std::move(functions_)),
          strings(std::move(strings_)),
          pushes(std::move(pushes_)),
          raw(std::move(raw_)) {}

    std::string text;  // assembled with every variable and function id 0
    // Each name comes with the byte offsets of the instructions that use it. These point at the
    // start of the instruction, so a push of a variable that opens the code is listed as 0.
    References variables, functions;
    std::vector<std::string> strings;
    // Unlike the offsets of names, these point at the operand word holding the string's index. Two
    // pushes of 8 bytes each at 0 and 8 are therefore listed as 4 and 12.
    std::vector<uint32_t> pushes;
    std::vector<uint8_t> raw;  // used instead of the text when not empty

    // Lays the record out in the order the link reads it: a name, the code with its size, the
    // variable references, the function references, the strings, and the offsets of the string
    // pushes. Each part starts with its count or size, so an empty part is still one zero word.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> code = raw;
        if (code.empty()) {
            bytecode::AssemblerNames names;
            names.variable = [](const std::string&, int32_t) { return 0; };
            names.function = [](const std::string&) { return 0; };
            // A string operand is assembled as its position in the record's own table. A text
            // missing from the table gets the position one past its end.
            names.string = [this](const std::string& t) {
                return int32_t(std::find(strings.begin(), strings.end(), t) - strings.begin());
            };
            const bytecode::AssembledCode a = bytecode::assemble(text, names);
            EXPECT_EQ(a.error, "") << text;
            code = a.bytes;
        }
        std::vector<uint8_t> out;
        put_text(out, "watch");
        put(out, uint32_t(code.size()));
        out.insert(out.end(), code.begin(), code.end());
        // Variables and functions share one layout, so one loop writes both. Their order matters,
        // since nothing in the data says which list is which.
        for (const auto* references : {&variables, &functions}) {
            put(out, uint32_t(references->size()));
            for (const auto& [name, offsets] : *references) {
                put_text(out, name);
                put(out, uint32_t(offsets.size()));
                for (uint32_t o : offsets) put(out, o);
            }
        }
        put(out, uint32_t(strings.size()));
        for (const std::string& t : strings) put_text(out, t);
        put(out, uint32_t(pushes.size()));
        for (uint32_t o : pushes) put(out, o);
        return out;
    }
};

// A request with raw data after the header.
std::vector<uint8_t> request_bytes(uint32_t command, const std::vector<uint8_t>& data) {
    // The header is first built for an empty request with length 16; once the data is appended the
    // word at byte 8 is replaced by the full size. Without that the link would take the data for
    // the start of another request.
    std::vector<uint8_t> bytes = request(command);
    bytes.insert(bytes.end(), data.begin(), data.end());
    const uint32_t length = uint32_t(bytes.size());
    std::memcpy(&bytes[8], &length, 4);
    return bytes;
}

// A plain blocking client on the loopback address; every read gives up after the tests' wait bound
// (the game's side may be slow to serve on a loaded machine).
class Client {
public:
    // The connection is completed by the kernel's listen queue, so this returns before the link
    // has been served. The result is stored and not asserted, because an ASSERT cannot be used in
    // a constructor; log_in checks it.
    explicit Client(int32_t port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        const timeval limit{harness::kWaitBound.count(), 0};
        // The limit makes a blocked recv return an error after the wait bound, which read_exact
        // reports as a failure instead of hanging the test run.
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(uint16_t(port));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    // Closing the socket is how the tests make a debugger hang up, so the end of a Client's scope
    // is itself an event the link sees.
    ~Client() { close(fd_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }
    void send_bytes(const std::vector<uint8_t>& bytes) {
        // Expects the kernel to take the whole message in one call. MSG_NOSIGNAL makes a send to a
        // closed connection fail with an error; otherwise SIGPIPE would end the test process.
        ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Polls without waiting. It is also true once the peer has hung up, which closed() and the
    // waits for a refusal rely on.
    bool readable() const {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }
    // Loops because a stream may hand over a reply in several parts. On a closed connection or a
    // timeout it records a failure and returns the bytes that came, so the result can be shorter
    // than n. It does not serve the link: the reply must already be on its way, or another thread
    // must be serving.
    std::vector<uint8_t> read_exact(size_t n) {
        std::vector<uint8_t> bytes(n);
        size_t got = 0;
        while (got < n) {
            const ssize_t r = recv(fd_, bytes.data() + got, n - got, 0);
            if (r <= 0) {
                ADD_FAILURE() << (r == 0 ? "the debugger link closed the connection while a reply was awaited"
                                         : "gave up waiting for the debugger link's reply after " +
                                               std::to_string(harness::kWaitBound.count()) + " s")
                              << ": " << got << " of " << n << " bytes came";
                break;
            }
            got += size_t(r);
        }
        bytes.resize(got);
        return bytes;
    }
    // The peer closed: readable with nothing to read.
    bool closed() const {
        uint8_t byte;
        // MSG_PEEK leaves a waiting byte in place for the next read. A result of 0 means an
        // orderly close with no data left, so a client with an unread reply does not count as
        // closed yet.
        return readable() && recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// Gives each test its own link on a free port. The link is served from the test's own thread,
// through serve_until, a direct debug_service_frame or game code that serves it while it runs; a
// test that merely waits on the socket would get no answer.
class DebuggerLink : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        // Port 0 lets the kernel choose a free port, so the real number has to be asked for
        // afterwards, and again after each restart.
        ASSERT_TRUE(debugger_link_start(0));
        port_ = debugger_link_port();
        ASSERT_GT(port_, 0);
    }
    void TearDown() override {
        // The link is closed before the breakpoints and tables are cleared and before the base
        // fixture goes, so no client is connected while the things it can ask about are taken
        // down.
        debugger_link_reset();
        breakpoints_clear();
        ds_tables_reset();
        BytecodeTest::TearDown();
    }

    // Scripts scr_outer (0) and scr_inner (1) from their assembler texts.
    void install_outer_and_inner(const char* outer, const char* inner) {
        Script_Add("scr_outer", 0);
        Script_Add("scr_inner", 1);
        std::vector<std::unique_ptr<VMBuffer>> routines;
        for (const char* text : {outer, inner}) {
            // Assembling fills locals_ through names(), so it is emptied before each text and its
            // size read after it. Otherwise the second routine would also be given the first one's
            // locals.
            locals_.clear();
            const bytecode::AssembledCode a = bytecode::assemble(text, names());
            ASSERT_EQ(a.error, "");
            routines.push_back(std::make_unique<VMBuffer>(a.bytes, int32_t(locals_.size()), 0,
                                                          routines.empty() ? "scr_outer" : "scr_inner"));
        }
        // The routines go in by position, so routine 0 belongs to scr_outer and routine 1 to
        // scr_inner, matching the script ids. An ASSERT above leaves this function alone, and
        // callers have to check HasFatalFailure before going on.
        bytecode_routines_set(std::move(routines));
    }

    // Serves the link until the condition holds.
    static ::testing::AssertionResult serve_until(const std::function<bool()>& done) {
        // Serves a frame of the link between checks of the condition, up to the harness's time
        // limit. The result has to be asserted or expected by the caller, as a timeout does not
        // end the test by itself.
        return harness::WaitUntil("the debugger link's answer", done, debug_service_frame);
    }

    static void read_greeting(Client& client) {
        // The greeting comes before the client has sent a byte; it is read in full so that the
        // login's answer starts at the next byte.
        ASSERT_TRUE(serve_until([&] { return client.readable(); }));
        const std::vector<uint8_t> greeting = client.read_exact(kGreetingSize);
        ASSERT_EQ(std::string(greeting.begin(), greeting.end()), std::string(kGreeting, kGreetingSize));
    }
    // The login's answer, and the client connected.
    static void expect_login_answered(Client& client) {
        ASSERT_TRUE(serve_until([&] { return client.readable(); }));
        // The answer is three words, 12 bytes, and its last word is that same length. It lacks the
        // packet header of ordinary replies, so reply() cannot read it.
        ReplyReader answer(client.read_exact(12));
        EXPECT_EQ(answer.u32(), kAnswerWordC);
        EXPECT_EQ(answer.u32(), kAnswerWordD);
        EXPECT_EQ(answer.u32(), 12u);
        EXPECT_TRUE(debugger_is_connected());
    }
    void log_in(Client& client) {
        ASSERT_TRUE(client.connected());
        // The order is fixed: greeting, login, answer. The macro is needed because a fatal failure
        // in the helper returns from the helper alone, and the login would then be sent into a
        // broken exchange.
        ASSERT_NO_FATAL_FAILURE(read_greeting(client));
        std::vector<uint8_t> login;
        // Four words, the third being the login's own length of 16 bytes.
        for (uint32_t w : {kLoginWordA, kLoginWordB, 16u, 0u}) put(login, w);
        client.send_bytes(login);
        expect_login_answered(client);
    }

    // The data of the next reply, after its header is checked.
    static ReplyReader reply(Client& client, uint32_t command) {
        // A reply's header has three words, one fewer than a request's: the magic, the full length
        // and the command. The data is what remains after 12 bytes, so a length of 32 leaves 20. A
        // length below 12 reads no data, as the unsigned subtraction would wrap to a huge size.
        EXPECT_TRUE(serve_until([&] { return client.readable(); }));
        ReplyReader header(client.read_exact(12));
        EXPECT_EQ(header.u32(), kDebuggerPacketMagic);
        const uint32_t length = header.u32();
        EXPECT_EQ(header.u32(), command);
        EXPECT_GE(length, 12u);
        return ReplyReader(client.read_exact(length >= 12 ? length - 12 : 0));
    }

    // A new client logs in and is answered.
    void expect_a_client_served() {
        // Used after a test has upset the link, to show that it still accepts a login and answers.
        // Request 15 asks for the picked instance, and 0xFFFFFFFF says there is none. The client
        // hangs up on return.
        Client client(port_);
        log_in(client);
        client.send_bytes(request(15));
        EXPECT_EQ(reply(client, 15).u32(), 0xFFFFFFFFu);
    }

    // The link refuses the client as a second one.
    static void expect_refused(Client& client) {
        // The refusal is six bytes of text with no packet header. It can come in place of the
        // greeting or after it, so a client that was already greeted must have read that greeting
        // first.
        ASSERT_TRUE(serve_until([&] { return client.readable(); }));
        const std::vector<uint8_t> bye = client.read_exact(6);
        EXPECT_EQ(std::string(bye.begin(), bye.end()), "PV:BYE");
    }

    int32_t port_ = 0;
};

TEST_F(DebuggerLink, AnswersTheInstanceRecordForEachIdAskedFor) {
    Client client(port_);
    log_in(client);
    CInstance* in = make(5);
    in->x() = 40;
    // A count and then that many ids. An id without an instance, and -1, must be answered in their
    // places with a zero, so that the answers stay lined up with the questions.
    client.send_bytes(request(7, {3, uint32_t(in->id), 424242, 0xFFFFFFFFu}));
    ReplyReader r = reply(client, 7);
    EXPECT_EQ(r.u32(), 3u);
    EXPECT_EQ(r.u32(), uint32_t(in->id));
    ASSERT_EQ(r.u32(), 1u);
    EXPECT_EQ(r.u32(), uint32_t(in->id));
    EXPECT_EQ(r.u32(), 5u);
    EXPECT_EQ(r.f32(), 40.f);
    // A record has 79 words. The first three, id, object and x, are checked above; the other 76
    // are read past to reach the number of variables.
    for (int i = 3; i < 79; ++i) r.u32();
    EXPECT_EQ(r.u32(), 0u);  // no variables set
    EXPECT_EQ(r.u32(), 424242u);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.u32(), 0u);
    // Nothing left over shows that the fields were read with the right sizes; the other tests end
    // their replies in the same way.
    EXPECT_EQ(r.left(), 0u);
}

TEST_F(DebuggerLink, AnswersDataStructureRangesOfAtMostFiftyItems) {
    Client client(port_);
    log_in(client);
    auto* list = new CDS_List;
    for (int i = 0; i < 120; ++i) {
        ScriptValue v{double(i)};
        list->add(&v);
    }
    // The table takes the list over, and the test never deletes it; ds_tables_reset in TearDown
    // clears it.
    const uint32_t index = uint32_t(ds_list_store(list));
    // Four records of type, index and first item. From item 100 of 120 the answer holds the last
    // 20. A first item of 0xFFFFFFFF asks for no particular place: this list is too long to be
    // sent that way, so its size comes with no items. The third names a structure that does not
    // exist and the fourth an unknown type.
    client.send_bytes(request(13, {4, 0, index, 100, 0, index, 0xFFFFFFFFu, 1, 77, 0, 9, 0, 0}));
    ReplyReader r = reply(client, 13);
    EXPECT_EQ(r.u32(), 4u);
    // The answer gives type, index, first item, size and the number of items that follow, here 120
    // - 100 = 20.
    for (uint32_t w : {0u, index, 100u, 120u, 20u}) EXPECT_EQ(r.u32(), w);
    for (int i = 100; i < 120; ++i) EXPECT_EQ(r.value(), "0 " + std::to_string(i));
    for (uint32_t w : {0u, index, 0u, 120u, 0u}) EXPECT_EQ(r.u32(), w);
    for (uint32_t w : {1u, 77u, 0u, kDebugMissing}) EXPECT_EQ(r.u32(), w);
    for (uint32_t w : {9u, 0u, 0u}) EXPECT_EQ(r.u32(), w);
    EXPECT_EQ(r.left(), 0u);
    // The same range inside a batch, after the picked instance.
    client.send_bytes(request(19, {2, 15, 13, 1, 0, index, 118}));
    ReplyReader batch = reply(client, 19);
    // The parts of a batch follow one another without packet headers: 15 with its one word, then
    // 13 with the same data it would send alone. From item 118 of 120 that leaves two items.
    for (uint32_t w : {2u, 15u, 0xFFFFFFFFu, 13u, 1u, 0u, index, 118u, 120u, 2u}) EXPECT_EQ(batch.u32(), w);
    EXPECT_EQ(batch.value(), "0 118");
    EXPECT_EQ(batch.value(), "0 119");
    EXPECT_EQ(batch.left(), 0u);
}

TEST_F(DebuggerLink, ListsTheMembersOfLiveScriptObjectsOnly) {
    Client client(port_);
    log_in(client);
    ScriptValue holder;
    JS_InitOrdinaryObject(&holder);
    VQObjectBase* object = holder.object;
    const ScriptValue two(2.0), text("hi");
    JS_SetOwnValue(object, "two", &two, JS_ATTRIBUTES);
    JS_SetOwnValue(object, "text", &text, JS_ATTRIBUTES);
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(object));
    // An address close to a live object that is not the start of one. The link has to look
    // addresses up among the live objects, since following whatever a client sends could read
    // arbitrary memory.
    const uint64_t stranger = address + 16;
    // Addresses are 64 bits wide and travel as two words, low half first. The last pair is the
    // null address.
    client.send_bytes(request(8, {3, uint32_t(address), uint32_t(address >> 32), uint32_t(stranger),
                                  uint32_t(stranger >> 32), 0, 0}));
    ReplyReader r = reply(client, 8);
    EXPECT_EQ(r.u32(), 3u);
    EXPECT_EQ(r.u64(), address);
    ASSERT_EQ(r.u32(), 1u);
    // The members are collected and searched by name, because the object may list others besides
    // these two and the order is not part of the check.
    std::vector<std::string> members;
    for (uint32_t n = r.u32(); n > 0; --n) {
        const std::string name = r.text();
        members.push_back(name + "=" + r.value());
    }
    EXPECT_NE(std::find(members.begin(), members.end(), "two=0 2"), members.end());
    EXPECT_NE(std::find(members.begin(), members.end(), "text=1 hi"), members.end());
    EXPECT_EQ(r.u64(), stranger);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u64(), 0u);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.left(), 0u);
    // Freed after the reply has been read: the object has to be alive when the link looks up its
    // address.
    JS_FreeObjects();
}

TEST_F(DebuggerLink, SendsBuffersInBlocksOfAtMost1024Bytes) {
    Client client(port_);
    log_in(client);
    const int32_t handle = buffer_new(2500, BUFFER_FIXED, 1);
    IBuffer* buffer = buffer_get(handle);
    ASSERT_NE(buffer, nullptr);
    for (int32_t i = 0; i < 2500; ++i) buffer->m_data[i] = uint8_t(i * 7);
    buffer->m_position = 12;
    // Pairs of a handle and a block number. Block 5 would start at 5120, past the 2500 bytes, so
    // the last block is sent instead: offset 2048 with 2500 - 2048 = 452 bytes. Block 1 is a full
    // 1024 bytes from offset 1024.
    client.send_bytes(request(16, {3, uint32_t(handle), 5, uint32_t(handle), 1, 0xFFFFFFFFu, 0}));
    ReplyReader r = reply(client, 16);
    EXPECT_EQ(r.u32(), 3u);
    const struct { uint32_t offset, length; } blocks[] = {{2048, 452}, {1024, 1024}};
    for (const auto& b : blocks) {
        // Handle, size, type, alignment and the buffer's position of 12 come before the offset and
        // length of the block. The position is the game's own and does not affect which bytes are
        // sent.
        for (uint32_t w : {uint32_t(handle), 2500u, uint32_t(BUFFER_FIXED), 1u, 12u, b.offset, b.length})
            EXPECT_EQ(r.u32(), w);
        bool same = true;
        for (uint32_t i = 0; i < b.length; ++i)
            same = same && uint8_t(r.take(1)) == uint8_t((b.offset + i) * 7);
        EXPECT_TRUE(same) << b.offset;
    }
    // An unknown handle is answered with the handle and the missing mark, without the size and
    // block fields.
    EXPECT_EQ(r.u32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.u32(), kDebugMissing);
    EXPECT_EQ(r.left(), 0u);
    buffer_table_reset();
}

TEST_F(DebuggerLink, EditsAnElementOnlyWhereTheStructureHasOne) {
    Client client(port_);
    log_in(client);
    auto* list = new CDS_List;
    for (int i = 0; i < 3; ++i) {
        ScriptValue v{double(i)};
        list->add(&v);
    }
    const uint32_t index = uint32_t(ds_list_store(list));
    const uint32_t grid = uint32_t(ds_grid_store(new CDS_Grid(2, 2)));
    // Builds an edit from four words saying where, followed by a value: the kind word 0 for a real
    // and its eight bytes, low half first. The answer is 1 when the element was changed and 0 when
    // it was refused.
    const auto edit = [&](std::initializer_list<uint32_t> where, double real) {
        std::vector<uint8_t> bytes = request(17, where);
        put(bytes, 0);
        uint64_t bits;
        std::memcpy(&bits, &real, 8);
        put(bytes, uint32_t(bits));
        put(bytes, uint32_t(bits >> 32));
        // Patches the low byte of the length, which is enough while the request stays below 256
        // bytes; here it is 16 + 16 + 12 = 44.
        bytes[8] = uint8_t(bytes.size());
        client.send_bytes(bytes);
        return reply(client, 17).u32();
    };
    EXPECT_EQ(edit({0, index, 1, 0}, 8.5), 1u);
    EXPECT_EQ(list->at(1)->real, 8.5);
    // The list has items 0 to 2, so 3 is the first position past its end. An edit there must be
    // refused and not lengthen the list, and -1 must not reach in front of it.
    EXPECT_EQ(edit({0, index, 3, 0}, 1), 0u);
    EXPECT_EQ(edit({0, index, 0xFFFFFFFFu, 0}, 1), 0u);
    EXPECT_EQ(edit({5, grid, 1, 1}, 4), 1u);
    EXPECT_EQ(ds_grid_get(int32_t(grid))->cell(1, 1)->real, 4.0);
    // Column 2 of a grid two wide, then a structure that does not exist, then an unknown type;
    // each is refused and the link goes on answering.
    EXPECT_EQ(edit({5, grid, 2, 0}, 4), 0u);
    EXPECT_EQ(edit({2, 40, 0, 0}, 4), 0u);
    EXPECT_EQ(edit({9, index, 0, 0}, 4), 0u);
    // A text value.
    std::vector<uint8_t> bytes = request(17, {0, index, 2, 0, 1, 3});
    for (char c : {'h', 'i', '\0'}) bytes.push_back(uint8_t(c));
    // 16 header bytes, six words and three characters make 43, so a request need not be a multiple
    // of four bytes long.
    bytes[8] = uint8_t(bytes.size());
    client.send_bytes(bytes);
    EXPECT_EQ(reply(client, 17).u32(), 1u);
    // The element held a real before, so an edit may change the kind of a value as well as its
    // content.
    ASSERT_EQ(list->at(2)->kind_of(), VALUE_STRING);
    EXPECT_STREQ(list->at(2)->text->text, "hi");
}

TEST_F(DebuggerLink, SendsTheGameStructureInItsSections) {
    Script_Add("scr_a", 0);
    Script_Add("scr_b", 1);
    std::vector<std::unique_ptr<VMBuffer>> routines;
    for (const char* text : {"push.s \"hello\"\nret.v", "push.i 1\nret.i"}) {
        const bytecode::AssembledCode a = bytecode::assemble(text, names());
        ASSERT_EQ(a.error, "");
        routines.push_back(std::make_unique<VMBuffer>(a.bytes, 0, 0, text));
    }
    bytecode_routines_set(std::move(routines));
    ASSERT_TRUE(Script_Prepare());
    Variable_SetName("score", SCOPE_GLOBAL, 1);
    const char* locals[] = {"k", "j"};
    Variable_AddLocals("scr_a", locals, 2);
    CObject* object = Object_Add(0, "obj_ship", -100);
    ASSERT_NE(object, nullptr);
    object->solid = true;
    object->depth = -5;
    // The table is widened to three entries so that subtype 2 exists; entries 0 and 1 stay null
    // and must not be listed.
    object->event_table[3].resize(3, nullptr);
    auto* step = new CEvent;
    step->load_code(1);
    object->event_table[3][2] = step;

    Client client(port_);
    log_in(client);
    client.send_bytes(request(2));
    ReplyReader r = reply(client, 2);
    for (uint32_t w : {0x5645525Fu, 4u, 0u, 0x434F4445u}) EXPECT_EQ(r.u32(), w);
    const uint32_t codes = r.u32();
    EXPECT_EQ(codes, uint32_t(code_list_count()));
    std::vector<std::vector<uint8_t>> bodies(2);
    for (uint32_t i = 0; i < codes; ++i) {
        const uint32_t index = r.u32();
        r.text();
        const uint32_t size = r.u32();
        std::vector<uint8_t> body;
        // The size is the true number of code bytes, but the bytes are followed by padding up to a
        // multiple of four: a size of 13 takes 16 bytes. The body is cut back to the true size
        // before it is compared.
        for (uint32_t b = 0; b < (size + 3) / 4 * 4; ++b) body.push_back(uint8_t(r.take(1)));
        body.resize(size);
        // The list may hold more code than the two scripts, so the rest is read past and not kept.
        if (index < 2) bodies[index] = body;
    }
    EXPECT_EQ(bodies[0], bytecode_routine(0)->bytes);
    EXPECT_EQ(bodies[1], bytecode_routine(1)->bytes);
    for (uint32_t w : {0x4F424A5Fu, 1u, 0u, 3u, 0xFFFFFFFFu, 0xFFFFFFFFu, uint32_t(-5), uint32_t(-100)})
        EXPECT_EQ(r.u32(), w);
    EXPECT_EQ(r.text(), "obj_ship");
    // Each of the 15 event types has a count, even when it is 0. Type 3 has one event: subtype 2
    // with one piece of code.
    for (uint32_t type = 0; type < 15; ++type) {
        if (type != 3) {
            EXPECT_EQ(r.u32(), 0u) << type;
            continue;
        }
        ASSERT_EQ(r.u32(), 1u);
        EXPECT_EQ(r.u32(), 2u);
        EXPECT_EQ(r.u32(), 1u);
        // A code address holds the routine's number in its upper 32 bits and the byte offset in
        // the lower ones, so the start of routine 1 is 1 << 32.
        EXPECT_EQ(r.u64(), uint64_t(1) << 32);
        r.text();
    }
    for (uint32_t w : {0x53435254u, 2u, 0u}) EXPECT_EQ(r.u32(), w);
    EXPECT_EQ(r.u64(), 0u);
    EXPECT_EQ(r.text(), "scr_a");
    EXPECT_EQ(r.u32(), 1u);
    EXPECT_EQ(r.u64(), uint64_t(1) << 32);
    EXPECT_EQ(r.text(), "scr_b");
    EXPECT_EQ(r.u32(), 0x46554E43u);
    // The numbers of functions and built-in variables depend on what is registered, so the names
    // are read past without being compared. The count is read once, when the loop starts.
    for (int i = int(r.u32()); i > 0; --i) r.text();  // functions
    for (int i = int(r.u32()); i > 0; --i) r.text();  // built-in variables
    ASSERT_EQ(r.u32(), uint32_t(Variable_GlobalCount()));
    for (int32_t i = 0; i < Variable_GlobalCount(); ++i) {
        // Variable keys come in separate ranges: globals from 0, instance variables from 100000
        // and locals from 200000. A client can tell the kind of a variable from its key alone.
        EXPECT_EQ(r.s32(), i);
        const std::string name = r.text();
        if (i == 1) {
            EXPECT_EQ(name, "score");
        }
    }
    ASSERT_EQ(r.u32(), uint32_t(Variable_InstanceCount()));
    for (int32_t i = 0; i < Variable_InstanceCount(); ++i) {
        EXPECT_EQ(r.s32(), 100000 + i);
        r.text();
    }
    // scr_b has no named locals and does not appear; the list holds one script, with its two
    // locals in the order they were added.
    ASSERT_EQ(r.u32(), 1u);
    EXPECT_EQ(r.text(), "scr_a");
    EXPECT_EQ(r.u32(), 2u);
    EXPECT_EQ(r.s32(), 200000);
    EXPECT_EQ(r.text(), "k");
    EXPECT_EQ(r.s32(), 200001);
    EXPECT_EQ(r.text(), "j");
    EXPECT_EQ(r.u64(), 0u);
    ASSERT_EQ(r.u32(), 1u);
    EXPECT_EQ(r.text(), "hello");
    // Two closing sections with a count of 0 each: an empty section is still sent with its
    // heading.
    for (uint32_t w : {0x43434F44u, 0u, 0x544D4C4Eu, 0u}) EXPECT_EQ(r.u32(), w);
    EXPECT_EQ(r.left(), 0u);
}

// The whole pause happens inside Script_Run on this thread. Whatever the client wants done during
// it must therefore be sent beforehand, and the answers are read from the socket after the run has
// ended.
TEST_F(DebuggerLink, ABreakpointHoldsTheRunWhileTheCallStackIsReadThenRestoresTheWords) {
    install_outer_and_inner("push.i 5\npop.v.i local.k\npush.i 2\ncall.i scr_inner 1\nret.v",
                            "push.i 1\npopz.i\npush.i 9\nret.i");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Script_Prepare());
    VMBuffer* inner = bytecode_routine(1);
    // A copy of the code before it is touched. An armed breakpoint overwrites a word of the
    // routine, and this copy is the measure of whether it has been put back.
    const std::vector<uint8_t> original = inner->bytes;

    Client client(port_);
    log_in(client);
    // A breakpoint on the inner routine's second instruction, and one on no instruction at all.
    std::vector<uint8_t> set = request(9, {2, 8, 1, 1, 4, 0, 1});
    client.send_bytes(set);
    ASSERT_TRUE(serve_until([&] { return breakpoint_find(inner, 8) != nullptr; }));
    // The breakpoint can be on record before its word is in the code, so one more frame is served
    // before the bytes are looked at.
    debug_service_frame();
    EXPECT_EQ(bytecode::read_word(&inner->bytes[8]), bytecode::kBreakpointWord);
    EXPECT_EQ(breakpoint_find(inner, 4), nullptr);

    // Queued for the pause: the state with locals and call records, then resume.
    std::vector<uint8_t> queued = request(11, {16 | 64});
    // The resume goes out together with the state request. Without it the run would never leave
    // the breakpoint, as this thread is inside Script_Run and could not send it later.
    const std::vector<uint8_t> resume = request(4);
    queued.insert(queued.end(), resume.begin(), resume.end());
    client.send_bytes(queued);
    ScriptValue result;
    // The link must not be served between sending the queued requests and this call, or the state
    // would be answered for a game that is not held.
    ASSERT_TRUE(Script_Run(0, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_TRUE(errors().empty()) << first_error();
    // The same result as without a breakpoint: the instruction that was replaced by the breakpoint
    // word still has its effect after the resume.
    EXPECT_EQ(describe(result), "int32 9");
    EXPECT_FALSE(debugger_link_state().paused);

    ReplyReader r = reply(client, 11);
    EXPECT_EQ(r.u32(), 1u);  // paused
    r.u32();                 // memory in use
    EXPECT_EQ(r.u64(), 0u);
    EXPECT_EQ(r.u64(), uint64_t(1) << 32);  // the inner routine
    EXPECT_EQ(r.u32(), 8u);                 // at the breakpoint
    EXPECT_EQ(r.u32(), 0u);                 // no self
    EXPECT_EQ(r.u32(), 0u);                 // no other
    EXPECT_EQ(r.u32(), 0u);                 // no locals
    EXPECT_EQ(r.u32(), 0u);                 // no self record
    EXPECT_EQ(r.u32(), 1u);                 // the inner call's argument
    EXPECT_EQ(r.value(), "7 2");
    ASSERT_EQ(r.u32(), 1u);   // one caller
    EXPECT_EQ(r.u64(), 0u);   // the outer routine
    // The outer routine's first three instructions take 8 bytes each, so the call is at 24 and,
    // being 8 long itself, returns to 32.
    EXPECT_EQ(r.u32(), 32u);  // resumes after its call
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u32(), 0u);  // no arguments
    ASSERT_EQ(r.u32(), 1u);  // its local
    EXPECT_EQ(r.s32(), kDebugLocalKeyBase);
    EXPECT_EQ(r.value(), "0 5");
    EXPECT_EQ(r.u32(), 0u);  // globals not asked for
    EXPECT_EQ(r.text(), "");
    for (int i = 0; i < 6; ++i) r.u32();  // table sizes
    EXPECT_EQ(r.u32(), 0u);               // instance list not asked for
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.left(), 0u);

    // Removing the breakpoint leaves the original words.
    client.send_bytes(request(9, {1, 8, 1, 0}));
    // The record's last word 0 takes the breakpoint away, and once it is off the list the
    // routine's bytes must already be whole again.
    ASSERT_TRUE(serve_until([&] { return breakpoint_find(inner, 8) == nullptr; }));
    EXPECT_EQ(inner->bytes, original);
    // So does the debugger going away with a breakpoint set.
    client.send_bytes(set);
    ASSERT_TRUE(serve_until([&] { return breakpoint_find(inner, 8) != nullptr; }));
    debug_service_frame();
    EXPECT_NE(inner->bytes, original);
    // Stopping the link counts as the debugger leaving. A breakpoint word left behind would stop
    // the game with nobody there to resume it.
    debugger_link_stop();
    EXPECT_EQ(inner->bytes, original);
    EXPECT_FALSE(debugger_is_connected());
}

TEST_F(DebuggerLink, PauseHoldsTheFramesUntilResumeAndUnknownCommandsAreOnlyLogged) {
    Client client(port_);
    log_in(client);
    client.send_bytes(request(3));
    ASSERT_TRUE(serve_until([] { return debugger_link_state().paused; }));
    EXPECT_TRUE(g_debug.link.paused);  // the main loop runs no frames
    // Three commands the link does not know, followed by a status. The next reply on the
    // connection has to be the status, which shows that the unknown ones got no answer and did not
    // close the connection.
    for (uint32_t command : {0u, 5u, 20u}) client.send_bytes(request(command));
    // The first data word, 77, comes back in the status, so a client can match an answer to its
    // question.
    client.send_bytes(request(1, {77, 0}));
    ReplyReader status = reply(client, 1);
    EXPECT_EQ(status.u32(), 1u);  // paused
    EXPECT_EQ(status.u32(), 77u);
    client.send_bytes(request(4));
    ASSERT_TRUE(serve_until([] { return !debugger_link_state().paused; }));
    EXPECT_FALSE(g_debug.link.paused);
    EXPECT_TRUE(debugger_is_connected());
}

TEST_F(DebuggerLink, MalformedRequestsCloseThatConnectionAndTheLinkListensOn) {
    const auto raw = [](std::initializer_list<uint32_t> words) {
        std::vector<uint8_t> bytes;
        for (uint32_t w : words) put(bytes, w);
        return bytes;
    };
    // The first cases break the header and the later ones promise more than the data holds, such
    // as 1000 ids in a request of 20 bytes. The last has just five bytes, fewer than a header, and
    // must be closed for its first word without waiting for the rest.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"wrong header word", raw({kDebuggerPacketMagic, 45, 16, 1})},
        {"length below the header", raw({kDebuggerPacketMagic, 44, 8, 1})},
        {"length past every cap", raw({kDebuggerPacketMagic, 44, 0x7FFFFFFF, 1})},
        {"count past the data", request(7, {1000})},
        {"negative count", request(19, {0xFFFFFFFFu})},
        {"record cut short", request(13, {1, 0, 0})},
        {"status without its data", request(1)},
        {"breakpoint records missing", request(9, {2, 8, 0, 1})},
        {"watch code past the data", request(10, {1, 7, 0, 100})},
        {"watch strings past the data", request(10, {1, 7, 0, 0, 0, 0, 5})},
        {"array records missing", request(12, {2, 0, 0, 0})},
        {"texture records missing", request(18, {3, 0, 1})},
        {"the game's own packet", raw({kPacketMagic, 12, 4, 7})},
        {"raw bytes", {'h', 'e', 'l', 'l', 'o'}},
    };
    // Each case logs in on a connection of its own, so it also shows that the close before it left
    // the link listening.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Client client(port_);
        log_in(client);
        client.send_bytes(c.bytes);
        // Waiting for the close has to serve the link, as the request is read and refused in that
        // same service.
        EXPECT_TRUE(serve_until([&] { return client.closed(); }));
        EXPECT_FALSE(debugger_is_connected());
    }
    expect_a_client_served();
}

TEST_F(DebuggerLink, ASecondClientIsRefusedAndAFailedLoginIsDropped) {
    Client first(port_);
    log_in(first);
    Client second(port_);
    expect_refused(second);
    EXPECT_TRUE(debugger_is_connected());
    // Stopping drops the first client and frees the place. The restart gets a new port, which is
    // why the third client asks for it instead of using port_.
    debugger_link_stop();
    ASSERT_TRUE(debugger_link_start(0));
    Client third(debugger_link_port());
    ASSERT_TRUE(serve_until([&] { return third.readable(); }));
    third.read_exact(kGreetingSize);
    std::vector<uint8_t> wrong;
    // The first word is right and the second wrong, so the login cannot be turned down on its
    // first four bytes.
    for (uint32_t w : {kLoginWordA, 0u, 16u, 0u}) put(wrong, w);
    third.send_bytes(wrong);
    EXPECT_TRUE(serve_until([&] { return third.closed(); }));
    EXPECT_FALSE(debugger_is_connected());
}

// A connection that never logs in is closed at the login deadline and keeps no client out
// meanwhile, not even one that connects again as soon as it is closed: the first to log in is
// served and the ones still waiting are refused.
TEST_F(DebuggerLink, AConnectionThatStaysSilentIsClosedAndKeepsNoClientOut) {
    auto silent = std::make_unique<Client>(port_);
    ASSERT_TRUE(serve_until([&] { return silent->readable(); }));
    silent->read_exact(kGreetingSize);
    // Nothing is sent after the greeting, so the close can come from the link's own deadline
    // alone. The harness's wait has to be longer than that deadline.
    EXPECT_TRUE(serve_until([&] { return silent->closed(); }));
    EXPECT_FALSE(debugger_is_connected());
    // The new connection is made before the old socket is let go, and nothing is served between
    // the close and this connect.
    silent = std::make_unique<Client>(port_);
    ASSERT_TRUE(serve_until([&] { return silent->readable(); }));
    silent->read_exact(kGreetingSize);
    Client proper(port_);
    log_in(proper);
    proper.send_bytes(request(15));
    EXPECT_EQ(reply(proper, 15).u32(), 0xFFFFFFFFu);
    // Now that another client has logged in, the silent one is turned away with the refusal text
    // instead of being left to run into its deadline.
    expect_refused(*silent);
}

// A login is read in whatever pieces it comes in; a wrong one is refused at its first wrong piece.
TEST_F(DebuggerLink, ALoginInAnyNumberOfPiecesIsAnsweredAndAWrongOneRefused) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        std::vector<size_t> pieces;
        milliseconds pause;
        bool right;
    };
    // Sixteen pieces of one byte each. The round brackets matter: braces would make a vector of
    // the two elements 16 and 1.
    const std::vector<size_t> bytes(16, 1);
    const Case cases[] = {
        {"whole", {16}, milliseconds(0), true},
        {"byte by byte", bytes, milliseconds(0), true},
        {"in halves 0.2 s apart", {8, 8}, milliseconds(200), true},
        {"wrong, byte by byte", bytes, milliseconds(0), false},
        {"wrong, in halves 0.2 s apart", {8, 8}, milliseconds(200), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(port_);
        ASSERT_TRUE(client.connected());
        const int on = 1;
        // Without this the kernel may hold small pieces back and join them, and the link would see
        // fewer pieces than the case describes.
        setsockopt(client.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ASSERT_NO_FATAL_FAILURE(read_greeting(client));
        std::vector<uint8_t> login;
        // A wrong login differs in its second word, bytes 4 to 7, which in the case of two halves
        // lies in the first one.
        for (uint32_t w : {kLoginWordA, c.right ? kLoginWordB : 0u, 16u, 0u}) put(login, w);
        size_t at = 0;
        for (const size_t piece : c.pieces) {
            // The rest of a wrong login may meet a closed connection.
            if (send(client.fd(), login.data() + at, piece, MSG_NOSIGNAL) != ssize_t(piece) && c.right)
                FAIL() << "the piece at " << at << " was not sent";
            at += piece;
            const auto until = std::chrono::steady_clock::now() + c.pause;
            // The body runs before the time is checked, so the link is served at least once after
            // each piece even when the pause is zero. That makes it meet an unfinished login.
            do debug_service_frame();
            while (std::chrono::steady_clock::now() < until);
        }
        if (!c.right) {
            EXPECT_TRUE(serve_until([&] { return client.closed(); }));
            EXPECT_FALSE(debugger_is_connected());
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(expect_login_answered(client));
        client.send_bytes(request(15));
        EXPECT_EQ(reply(client, 15).u32(), 0xFFFFFFFFu);
    }
}

// A client that hangs up and connects again at once is greeted, never refused as a second one.
TEST_F(DebuggerLink, AClientThatReconnectsAtOnceIsGreeted) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto first = std::make_unique<Client>(port_);
        log_in(*first);
        // No frame is served between the hang-up and the new connection, so the link finds both at
        // its next service. It has to notice the first client's end before it judges the second
        // one. The next round starts in the same way, right after this round's client has closed.
        first.reset();
        Client again(port_);
        log_in(again);
    }
}

// Step requests wait one frame each behind the step before them; once their client has gone they
// are dropped, and meanwhile the listener is answered.
TEST_F(DebuggerLink, StepRequestsQueuedByAClientThatLeftAreDropped) {
    // Enough steps that working through them one frame at a time would take far longer than the
    // ten frames allowed below.
    constexpr int kSteps = 2000;
    int frames = 0;
    const auto frame = [&frames] {
        ++frames;
        debug_service_frame();
    };
    auto leaving = std::make_unique<Client>(port_);
    log_in(*leaving);
    std::vector<uint8_t> steps;
    for (int i = 0; i < kSteps; ++i) {
        const std::vector<uint8_t> one = request(6, {0});
        steps.insert(steps.end(), one.begin(), one.end());
    }
    leaving->send_bytes(steps);
    // Waits until the link has read requests it cannot act on yet; from here on there is a backlog
    // behind the step in force.
    ASSERT_TRUE(harness::WaitUntil(
        "the step requests", [] { return !g_debug.link.deferred.empty(); }, frame));
    Client second(port_);
    frames = 0;
    ASSERT_TRUE(harness::WaitUntil(
        "the refusal", [&] { return second.readable(); }, frame));
    // The counter was set to 0 when the second client connected, so this measures how long it
    // waited. A listener answered only after the backlog would need a frame for each remaining
    // step.
    EXPECT_LT(frames, 10);
    EXPECT_FALSE(g_debug.link.deferred.empty());
    // Closes the socket with most of the steps still waiting. They must be dropped with the
    // connection, otherwise they would act on the next client's session.
    leaving.reset();
    frames = 0;
    ASSERT_TRUE(harness::WaitUntil(
        "the hang-up", [] { return !debugger_is_connected(); }, frame));
    EXPECT_LT(frames, 10);
    EXPECT_TRUE(g_debug.link.deferred.empty());
    expect_a_client_served();
}

// A step holds back the requests after it only until the link is next served: running code serves
// the link again from then on.
TEST_F(DebuggerLink, AStepHoldsBackRequestsOnlyUntilTheLinkIsNextServed) {
    Client client(port_);
    log_in(client);
    client.send_bytes(request(6, {0}));
    // The step mode takes the kind asked for, here 0, and is -1 when no step is in force. No code
    // is running, so this step never reaches a place to stop.
    ASSERT_TRUE(serve_until([] { return debugger_link_state().step_mode == 0; }));
    debug_service_frame();
    // One more service clears the mark that holds requests back, though the step itself has not
    // ended; the request after it is then answered as usual.
    EXPECT_FALSE(g_debug.link.defer);
    client.send_bytes(request(15));
    EXPECT_EQ(reply(client, 15).u32(), 0xFFFFFFFFu);
}

// Requests held back by a step are held up to a bound: a client that floods them is closed.
TEST_F(DebuggerLink, AFloodOfRequestsHeldBackByAStepClosesThatConnection) {
    Client flooding(port_);
    log_in(flooding);
    std::vector<uint8_t> steps;
    const std::vector<uint8_t> one = request(6, {0});
    // Goes past the limit by more than one request, so the backlog is still too large after the
    // first step has been taken out of it.
    while (steps.size() <= size_t(kDebuggerMaxRequest) + one.size())
        steps.insert(steps.end(), one.begin(), one.end());
    // The sending needs its own thread: once the socket buffers are full, send blocks until the
    // link reads, and the link is served from this thread. Its result is ignored, because the
    // connection is expected to close part way through.
    std::thread sender([&] { send(flooding.fd(), steps.data(), steps.size(), MSG_NOSIGNAL); });
    EXPECT_TRUE(serve_until([&] { return !debugger_is_connected(); }));
    // The join cannot hang once the connection is closed, since a blocked send then returns with
    // an error.
    sender.join();
    EXPECT_TRUE(g_debug.link.deferred.empty());
}

// All the cases go in a single request, so one that fails must neither spoil the answers after it
// nor stop the game.
TEST_F(DebuggerLink, EvaluatesWatchesAndAnswersUnableToEvaluateForRefusedOrFailingCode) {
    Variable_SetName("score", SCOPE_GLOBAL, 0);
    // The name is declared but no value is given, so the patching succeeds and the failure comes
    // when the code runs.
    Variable_SetName("never_set", SCOPE_GLOBAL, 1);
    const ScriptValue seven(7.0);
    global_variable_set(VARIABLE_ID_BASE + 0, ARRAY_INDEX_NONE, &seven);
    bytecode_strings_set({"game0", "game1"});
    // In the first case the global's 7 times 3 gives 21. The second pushes two strings of its own
    // at operand offsets 4 and 12. The two offset cases use 8 bytes of code: a name at 4 would
    // have its operand at 8, and a string at 8 would be written there too, both just past the end.
    const struct {
        const char* what;
        CodeRecord record;
        std::string value;
    } cases[] = {
        {"a global patched in", {"push.v global.score\npush.i 3\nmul.i.v", {{"score", {0}}}}, "0 21"},
        {"its own strings",
         {"push.s \"lo\"\npush.s \"hi\"\nadd.s.s", {}, {}, {"lo", "hi"}, {4, 12}},
         "1 lohi"},
        {"a variable never set", {"push.v global.never_set", {{"never_set", {0}}}}, "1 Unable to evaluate"},
        {"a failing instruction",
         {"push.i 2\npush.s \"a\"\nconv.s.v\ndiv.v.i", {}, {}, {"a"}, {12}},
         "1 Unable to evaluate"},
        {"an unknown name", {"push.v global.x", {{"no_such_name", {0}}}}, "1 Unable to evaluate"},
        {"an unknown function", {"call.i f 0", {}, {{"no_such_function", {0}}}}, "1 Unable to evaluate"},
        {"a patch past the code", {"push.v global.score", {{"score", {4}}}}, "1 Unable to evaluate"},
        {"a string patch past the code", {"push.s \"a\"", {}, {}, {"a"}, {8}}, "1 Unable to evaluate"},
        {"a string past its table",
         {"", {}, {}, {"a"}, {4}, {0, 0, 6, 0xC0, 1, 0, 0, 0}},
         "1 Unable to evaluate"},
        {"a debugger string left unpatched", {"word 0xC0070000\nword 0"}, "1 Unable to evaluate"},
        {"an unknown instruction", {"", {}, {}, {}, {}, {0, 0, 0, 0x7F}}, "1 Unable to evaluate"},
        {"a branch out of the code", {"b out\nout:\nword 0xB60000FF"}, "1 Unable to evaluate"},
    };
    Client client(port_);
    log_in(client);
    std::vector<uint8_t> data;
    put(data, uint32_t(std::size(cases)));
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        // The number is the client's own label for a watch and comes back with its value. Starting
        // at 100 keeps it apart from the watch's position in the list.
        put(data, 100 + i);
        const std::vector<uint8_t> record = cases[i].record.bytes();
        data.insert(data.end(), record.begin(), record.end());
    }
    client.send_bytes(request_bytes(10, data));
    ReplyReader r = reply(client, 10);
    ASSERT_EQ(r.u32(), std::size(cases));
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(r.u32(), 100 + i);
        EXPECT_EQ(r.value(), cases[i].value);
    }
    EXPECT_EQ(r.left(), 0u);
    // The game goes on: nothing was reported, the tables are the game's, the link still answers.
    EXPECT_TRUE(errors().empty()) << first_error();
    // A failing watch must leave no error behind, or the game would stop for a fault that is not
    // its own. The string count of 2 below shows that the game's table is back in place after
    // watches that brought their own strings.
    EXPECT_FALSE(g_hot.code.error_occurred());
    EXPECT_EQ(bytecode_string_count(), 2);
    client.send_bytes(request(15));
    EXPECT_EQ(reply(client, 15).u32(), 0xFFFFFFFFu);
}

TEST_F(DebuggerLink, SendsArrayRowsFromTheFirstRowAskedForAndNothingForOtherAddresses) {
    Variable_SetName("big", SCOPE_GLOBAL, 0);
    Variable_SetName("small", SCOPE_GLOBAL, 1);
    // 15 rows of two elements, and an array of three rows held inside a list.
    for (int32_t row = 0; row < 15; ++row)
        for (int32_t column = 0; column < 2; ++column) {
            // An element's index joins row and column as row * ARRAY_INDEX_STRIDE + column. Its
            // value is ten times the row plus the column, so each one tells where it came from:
            // row 12, column 1 holds 121.
            const ScriptValue v(row * 10.0 + column);
            global_variable_set(VARIABLE_ID_BASE + 0, row * ARRAY_INDEX_STRIDE + column, &v);
        }
    ScriptValue small;
    for (int32_t row = 0; row < 3; ++row) {
        const ScriptValue v(row + 0.0);
        value_set_indexed(&small, &v, row * ARRAY_INDEX_STRIDE);
    }
    auto* list = new CDS_List;
    list->add(&small);
    ds_list_store(list);
    const uint64_t big =
        uint64_t(reinterpret_cast<uintptr_t>(g_hot.code.global_object()->get_slot(0)->array));
    // The address is taken from the value inside the list and not from the local one, which is
    // cleared on the next line. The array then has to be found through the list.
    const uint64_t held = uint64_t(reinterpret_cast<uintptr_t>(list->at(0)->array));
    value_set_undefined(&small);
    const uint64_t stranger = big + 8;

    Client client(port_);
    log_in(client);
    std::vector<uint8_t> data;
    put(data, 5);
    // Pairs of an address and the first row wanted, where -1 names none. With -1 the array of
    // three rows is sent whole and the one of 15 rows is not sent at all; from row 12 it gives 15
    // - 12 = 3 rows. The last two addresses belong to no array.
    for (auto [address, row] : {std::pair{big, -1}, {big, 12}, {held, -1}, {stranger, 0}, {uint64_t(0), 3}}) {
        put(data, uint32_t(address));
        put(data, uint32_t(address >> 32));
        put(data, uint32_t(row));
    }
    client.send_bytes(request_bytes(12, data));
    ReplyReader r = reply(client, 12);
    EXPECT_EQ(r.u32(), 5u);
    EXPECT_EQ(r.u64(), big);
    for (uint32_t w : {15u, 0u, 0u}) EXPECT_EQ(r.u32(), w);  // too many rows to send unasked
    EXPECT_EQ(r.u64(), big);
    // The number of rows in the array, the first row sent and how many follow. Each of those rows
    // then starts with its own element count, as rows may differ in length.
    for (uint32_t w : {15u, 12u, 3u}) EXPECT_EQ(r.u32(), w);
    for (int row = 12; row < 15; ++row) {
        EXPECT_EQ(r.u32(), 2u);
        EXPECT_EQ(r.value(), "0 " + std::to_string(row * 10));
        EXPECT_EQ(r.value(), "0 " + std::to_string(row * 10 + 1));
    }
    EXPECT_EQ(r.u64(), held);
    for (uint32_t w : {3u, 0u, 3u}) EXPECT_EQ(r.u32(), w);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(r.u32(), 1u);
        EXPECT_EQ(r.value(), "0 " + std::to_string(row));
    }
    EXPECT_EQ(r.u64(), stranger);
    for (uint32_t w : {0u, 0u, 0u}) EXPECT_EQ(r.u32(), w);
    EXPECT_EQ(r.u64(), 0u);
    // Without an array the row count and the number sent are 0, but the first row asked for is
    // repeated, here 3.
    for (uint32_t w : {0u, 3u, 0u}) EXPECT_EQ(r.u32(), w);
    EXPECT_EQ(r.left(), 0u);
}

// Two routines with source text and debug information: the outer sets k, calls the inner and sets
// k again, one statement a line.
class DebuggerStepping : public DebuggerLink {
protected:
    void SetUp() override {
        DebuggerLink::SetUp();
        install_outer_and_inner(
            "push.i 5\npop.v.i local.k\n"             // line 1: 0, 8
            "push.i 2\ncall.i scr_inner 1\npopz.v\n"  // line 2: 16, 24, 32
            "push.i 7\npop.v.i local.k\n"             // line 3: 36, 44
            "push.v local.k\nret.v",                  // line 4: 52, 60
            "push.i 1\npopz.i\n"                      // line 1: 0, 8
            "push.i 9\nret.i");                       // line 2: 12, 20
        // The helper's assertions return from the helper alone; without this check the code below
        // would use routines that may not exist.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Script_Prepare());
        // The routine knows its local by number. This gives it the name "k", which a condition
        // compiled by the debugger needs to refer to it.
        const char* k = "k";
        Variable_AddLocals("scr_outer", &k, 1);
        // The second number of each pair is a position in the source text. In "a\nb\nc\nd\n" the
        // four lines start at 0, 2, 4 and 6.
        lines_.push_back(pairs({{0, 0}, {16, 2}, {36, 4}, {52, 6}}));
        lines_.push_back(pairs({{0, 0}, {12, 2}}));
        for (int32_t i = 0; i < 2; ++i) {
            CCode* c = Script_Get(i)->get_code();
            ASSERT_NE(c, nullptr);
            c->text = i == 0 ? "a\nb\nc\nd\n" : "x\ny\n";
            // The code keeps a plain pointer, so the buffer has to outlive its use. lines_ is a
            // member of the fixture and is destroyed after TearDown.
            c->debug_info = lines_[size_t(i)].get();
        }
    }
    void TearDown() override {
        // Set by the test of conditions and shared by the whole process, so it is put back here
        // even when that test ends early.
        GameHeader().layer_mode = false;
        DebuggerLink::TearDown();
    }

    // Debug information: pairs {code offset, source position}.
    static std::unique_ptr<VMBuffer> pairs(std::initializer_list<std::pair<int32_t, int32_t>> list) {
        std::vector<uint8_t> bytes;
        for (auto [offset, position] : list)
            for (int32_t v : {offset, position}) put(bytes, uint32_t(v));
        return std::make_unique<VMBuffer>(bytes, 0, 0);
    }

    // Sets a breakpoint (with a condition when given) and arms it.
    void break_at(Client& client, int32_t routine, uint32_t offset, const std::vector<uint8_t>* condition) {
        std::vector<uint8_t> data;
        for (uint32_t w : {1u, offset, uint32_t(routine), 1u}) put(data, w);
        // Without a condition the record ends after its four words, with no size of 0 in its
        // place. The test that passes a condition turns layer_mode on first.
        if (condition != nullptr) {
            put(data, uint32_t(condition->size()));
            data.insert(data.end(), condition->begin(), condition->end());
        }
        client.send_bytes(request_bytes(9, data));
        VMBuffer* buffer = bytecode_routine(routine);
        ASSERT_TRUE(serve_until([&] { return breakpoint_find(buffer, offset) != nullptr; }));
        // A further frame after the breakpoint is on record, so that its word is in the code
        // before the routine runs.
        debug_service_frame();
    }

    // Blocks for as long as the game is held, so a resume must have been sent before it is called.
    // It returns the result as text, "real 7" when the outer routine ran to its end, since the
    // last value of k is 7.
    std::string run_outer() {
        ScriptValue result;
        EXPECT_TRUE(Script_Run(0, nullptr, nullptr, 0, &result, nullptr));
        return describe(result);
    }

    std::vector<std::unique_ptr<VMBuffer>> lines_;
};

TEST_F(DebuggerStepping, AStepStopsAtTheNextLineItsKindAllows) {
    const struct {
        int32_t routine;
        uint32_t offset;
        uint32_t kind;
        uint64_t stop;  // code address where the step holds the game
    } cases[] = {
        {0, 16, 0, uint64_t(1) << 32},  // into the call
        {0, 16, 1, 36},                 // over it, to the outer's next line
        {1, 0, 2, 32},                  // out of the inner, back in the outer
        {1, 0, 1, (uint64_t(1) << 32) + 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.routine << ":" << c.offset);
        Client client(port_);
        log_in(client);
        break_at(client, c.routine, c.offset, nullptr);
        // Held at the breakpoint: step; the state and the resume are answered where the step stops.
        std::vector<uint8_t> queued = request(6, {c.kind});
        for (const auto& next : {request(11, {0}), request(4)})
            queued.insert(queued.end(), next.begin(), next.end());
        client.send_bytes(queued);
        EXPECT_EQ(run_outer(), "real 7");
        EXPECT_TRUE(errors().empty()) << first_error();
        ReplyReader r = reply(client, 11);
        EXPECT_EQ(r.u32(), 1u);  // paused
        r.u32();
        EXPECT_EQ(r.u64(), 0u);
        const uint64_t routine = r.u64();
        // Adding the offset to the routine's address gives one number that checks both.
        EXPECT_EQ(routine + r.u32(), c.stop);
        EXPECT_FALSE(debugger_link_state().paused);
        // The step is used up by its stop. If it stayed in force, the game would stop again at the
        // next line.
        EXPECT_EQ(debugger_link_state().step_mode, -1);
        // A restart drops the client and its breakpoint, so the next case starts with clean code
        // on a new port.
        debugger_link_stop();
        ASSERT_TRUE(debugger_link_start(0));
        port_ = debugger_link_port();
    }
}

TEST_F(DebuggerStepping, AConditionalBreakpointHoldsWhenItsConditionIsAboveOneHalfOrFails) {
    GameHeader().layer_mode = true;
    // The breakpoint at 16 comes after k was set to 5, so a limit of 4 makes the comparison true
    // and 5 makes it false.
    const auto k_above = [](int limit) {
        return CodeRecord{"push.v local.k\npush.i " + std::to_string(limit) + "\nset.i.v gt", {{"k", {0}}}};
    };
    // A condition that cannot be run holds the game just like a true one, so a mistake in it does
    // not let the breakpoint pass unnoticed.
    const struct {
        const char* what;
        CodeRecord condition;
        bool holds;
    } cases[] = {
        {"true", k_above(4), true},
        {"false", k_above(5), false},
        {"failing", {"push.v global.nothing", {{"nothing", {0}}}}, true},
        {"refused", {"word 0x7F000000"}, true},
    };
    Variable_SetName("nothing", SCOPE_GLOBAL, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Client client(port_);
        log_in(client);
        const std::vector<uint8_t> condition = c.condition.bytes();
        break_at(client, 0, 16, &condition);
        // Answered while held when the condition holds, else only after the run.
        std::vector<uint8_t> queued = request(1, {9, 0});
        const std::vector<uint8_t> resume = request(4);
        queued.insert(queued.end(), resume.begin(), resume.end());
        client.send_bytes(queued);
        EXPECT_EQ(run_outer(), "real 7");
        EXPECT_TRUE(errors().empty()) << first_error();
        ReplyReader status = reply(client, 1);
        EXPECT_EQ(status.u32(), c.holds ? 1u : 0u);
        EXPECT_EQ(status.u32(), 9u);
        debugger_link_stop();
        ASSERT_TRUE(debugger_link_start(0));
        port_ = debugger_link_port();
    }
}

TEST_F(DebuggerLink, SendsTexturesAndSurfacesWithTheirPixelsAndListsTheSurfaceIds) {
    if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
    const uint32_t texels[8] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu, 1, 2, 3, 4};
    const int texture = GR_Texture_CreateFromData(4, 2, texels, sizeof texels);
    const int surface = surface_create_direct(2, 3, -1);
    ASSERT_TRUE(GR_Texture_IsValid(texture));
    ASSERT_GE(surface, 0);
    // The expected pixels are read back from the device and not taken from texels, so the
    // comparison does not depend on how the device stores them. The block comes from the memory
    // manager and is released with MemFree.
    uint32_t* expected = device_texture_read_pixels(GR_Texture_GetDevice(texture), 0, 0, 4, 2);
    ASSERT_NE(expected, nullptr);
    const std::vector<uint32_t> pixels(expected, expected + 8);
    MemFree(expected);

    Client client(port_);
    log_in(client);
    // Each pair is a number and a mark, 1 for a texture and 0 for a surface. The third names a
    // surface that does not exist.
    client.send_bytes(request(18, {3, uint32_t(texture), 1, uint32_t(surface), 0, 4000, 0}));
    ReplyReader r = reply(client, 18);
    EXPECT_EQ(r.u32(), 3u);
    // Texture, surface, width, height and the size in bytes, 4 * 2 * 4 = 32. A plain texture has
    // no surface, hence 0xFFFFFFFF in second place; the surface below has both numbers and 2 * 3 *
    // 4 = 24 bytes.
    for (uint32_t w : {uint32_t(texture), 0xFFFFFFFFu, 4u, 2u, 32u}) EXPECT_EQ(r.u32(), w);
    for (uint32_t p : pixels) EXPECT_EQ(r.u32(), p);
    for (uint32_t w : {uint32_t(surface_get_texture_direct(surface)), uint32_t(surface), 2u, 3u, 24u})
        EXPECT_EQ(r.u32(), w);
    // The surface was never drawn to, so its six pixels are read past and not compared.
    for (int i = 0; i < 6; ++i) r.u32();
    EXPECT_EQ(r.s32(), -1);  // no such surface
    EXPECT_EQ(r.left(), 0u);

    // The state's texture and surface section, asked for while held.
    client.send_bytes(request(3));
    // The state is asked for while the game is held, so the pause must have taken effect before
    // the request goes out.
    ASSERT_TRUE(serve_until([] { return debugger_link_state().paused; }));
    client.send_bytes(request(11, {4}));
    ReplyReader state = reply(client, 11);
    EXPECT_EQ(state.u32(), 1u);
    state.u32();
    EXPECT_EQ(state.u64(), 0u);
    // No routine was running when the pause came, which is shown by an address with all bits set;
    // 0 would mean the start of routine 0.
    EXPECT_EQ(state.u64(), ~uint64_t(0));  // no code running
    EXPECT_EQ(state.u32(), 0u);            // globals
    EXPECT_EQ(state.text(), "");
    for (int i = 0; i < 6; ++i) state.u32();
    EXPECT_EQ(state.u32(), 0u);  // instances
    EXPECT_EQ(state.u32(), 0u);  // render state
    EXPECT_EQ(state.s32(), GR_Texture_Count());
    EXPECT_EQ(state.s32(), application_surface_id());
    const std::vector<int> ids = surface_ids();
    ASSERT_EQ(state.u32(), uint32_t(ids.size()));
    for (int id : ids) EXPECT_EQ(state.u32(), uint32_t(id));
    // The comparison above would also pass with an incomplete list on both sides, so the new
    // surface is looked for by its own number.
    EXPECT_NE(std::find(ids.begin(), ids.end(), surface), ids.end());
    EXPECT_EQ(state.text(), "");
    EXPECT_EQ(state.left(), 0u);
    surface_free_direct(surface, true);
    GR_Texture_Free(texture);
}

TEST_F(DebuggerLink, PicksTheFirstLiveInstanceWhoseMaskHoldsThePointWhenTheLeftButtonGoesDown) {
    const int32_t ring = Sprite_Append(SpriteOf({"###", "#.#", "###"}));
    const int32_t block = Sprite_Append(SpriteOf({"####", "####", "####", "####"}));
    // The steps around the move let the input settle with the button up, so the later press counts
    // as a new one at this position.
    IO_Step();
    on_mouse_move(40, 30);
    IO_Step();
    int x = 0, y = 0;
    // The mouse is given in window pixels and the instances stand in room coordinates, so the
    // point is converted before the sprites are placed around it.
    window_to_room_coords(40, 30, &x, &y);
    // Places a sprite so that the point falls on its pixel (-dx, -dx): with -2 that is pixel (2,
    // 2) of the block, with -1 pixel (1, 1), which in the ring is the hole.
    const auto at = [&](int32_t sprite, float dx, float depth) {
        CInstance* i = make(0, depth);
        i->set_sprite_index(sprite);
        i->set_position(float(x) + dx, float(y) + dx);
        return i;
    };
    at(block, -2, -30)->set_marked(true);  // being destroyed
    at(ring, -1, -20);                     // the point falls in its hole
    // Lower depths are tried first. The one at -30 is being destroyed and the ring at -20 has its
    // hole at the point, so this one at -10 is the first that counts.
    CInstance* picked = at(block, -2, -10);
    CInstance* behind = at(block, -1, 0);

    Client client(port_);
    log_in(client);
    client.send_bytes(request(3));
    ASSERT_TRUE(serve_until([] { return debugger_link_state().paused; }));
    const auto press = [](bool down) {
        if (down)
            on_mouse_button_down(1, 40, 30);
        else
            on_mouse_button_up(1, 40, 30);
        // The event becomes the state of the button in IO_Step, and the service after it sees the
        // change; in the other order the press would be noticed a frame late.
        IO_Step();
        debug_service_frame();
    };
    press(true);
    client.send_bytes(request(15));
    EXPECT_EQ(reply(client, 15).u32(), uint32_t(picked->id));
    // Only a new press picks again.
    picked->set_position(float(x) + 50, float(y));
    // The button is still down from before, so this is no new press. The choice stays as it was
    // although that instance has moved away from the point.
    press(true);
    EXPECT_EQ(debugger_link_state().picked_instance, picked->id);
    press(false);
    press(true);
    // After a release the new press looks again. The former choice no longer covers the point, so
    // the one behind it at depth 0 is found.
    EXPECT_EQ(debugger_link_state().picked_instance, behind->id);
    press(false);
    on_mouse_move(0, 0);
    IO_Step();
    // Buttons and mouse position belong to the whole process, so they are put back before another
    // test reads them.
    IO_ClearState();
    Sprite_Reset();
}

// A UDP socket bound to a free loopback port (in *port); -1 when none could be made.
int LoopbackUdpListener(int* port) {
    const int listener = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    // The port in the address is 0, so bind picks a free one and getsockname tells which. If one
    // of the calls fails the socket is closed here; on success the caller has to close it, and the
    // port is written in that case alone.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
        if (listener >= 0) close(listener);
        return -1;
    }
    *port = ntohs(at.sin_port);
    return listener;
}

TEST_F(DebuggerLink, PingsOverUdpUntilADebuggerLogsIn) {
    int port = 0;
    const int listener = LoopbackUdpListener(&port);
    ASSERT_GE(listener, 0);
    // A host name is turned down although it would lead to the same machine; the address in
    // numbers is accepted.
    EXPECT_FALSE(debugger_ping_start("localhost", port));
    ASSERT_TRUE(debugger_ping_start("127.0.0.1", port));
    debug_service_frame();
    char datagram[16] = {};
    pollfd p{listener, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    // Eight bytes come without a closing zero. The array is larger and filled with zeros, so it
    // can be read as a string afterwards.
    EXPECT_EQ(recv(listener, datagram, sizeof datagram, 0), 8);
    EXPECT_EQ(std::string(datagram), "PVX:Ping");
    EXPECT_TRUE(debugger_link_state().ping_on);
    Client client(port_);
    log_in(client);
    // The login alone ends the pinging: its purpose is to be found by a debugger, and one is now
    // connected.
    EXPECT_FALSE(debugger_link_state().ping_on);
    close(listener);
}

// The local address of this process's UDP socket on a port, as the kernel lists it ("" if none).
std::string UdpBoundAddress(int port) {
    std::ifstream table("/proc/self/net/udp");
    std::string line;
    // The heading has to be skipped before the rows are parsed.
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        unsigned address = 0, at = 0;
        // The row's number is read but not stored, so a full match counts 2 and not 3. Address and
        // port are both listed in hexadecimal; the port is already in host order and compares
        // directly.
        if (std::sscanf(line.c_str(), " %*d: %8X:%4X", &address, &at) != 2 || int(at) != port) continue;
        in_addr a{};
        a.s_addr = address;  // listed as the word in memory
        return net_address_text(a);
    }
    return "";
}

TEST_F(DebuggerLink, ThePingGoesFromTheBindAddressNotFromEveryInterface) {
    const struct {
        const char* option;  // BindAddress of the options, none when null
        const char* from;
    } cases[] = {{nullptr, "127.0.0.1"}, {"127.0.0.2", "127.0.0.2"}};
    for (const auto& c : cases) {
        // Set before the ping starts, because the ping's socket takes its address when it is made.
        net_set_bind_address(c.option);
        int port = 0;
        const int listener = LoopbackUdpListener(&port);
        ASSERT_GE(listener, 0);
        ASSERT_TRUE(debugger_ping_start("127.0.0.1", port));
        debug_service_frame();
        pollfd p{listener, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 2000), 1) << "no ping within two seconds";
        char datagram[16] = {};
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        EXPECT_EQ(
            recvfrom(listener, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&sender), &size), 8);
        EXPECT_EQ(net_address_text(sender.sin_addr), c.from);
        EXPECT_EQ(UdpBoundAddress(ntohs(sender.sin_port)), c.from);
        close(listener);
    }
    // The bind address is shared by the process, so the default is put back for the tests that
    // follow.
    net_set_bind_address(nullptr);
}

TEST_F(DebuggerLink, AnErrorHoldsTheGameAndItsTextGoesOnceWithTheState) {
    Client client(port_);
    log_in(client);
    // Two state requests and a resume are waiting before the error comes. The first state carries
    // the text, the second shows that it is not sent again, and the resume lets ShowErrorDialog
    // return.
    std::vector<uint8_t> queued = request(11, {0});
    for (const auto& next : {request(11, {0}), request(4)})
        queued.insert(queued.end(), next.begin(), next.end());
    client.send_bytes(queued);
    EXPECT_FALSE(ShowErrorDialog("bad\tthing", true));  // Abort is never chosen for the debugger
    // The link sends the text as the dialog would show it, so the expected value goes through the
    // same conversion. The result is allocated and has to be freed with MemFree after the loop.
    char* shown = error_dialog_text("bad\tthing");
    for (const char* expected : {static_cast<const char*>(shown), ""}) {
        ReplyReader r = reply(client, 11);
        EXPECT_EQ(r.u32(), 1u);  // held
        r.u32();
        r.u64();
        EXPECT_EQ(r.u64(), ~uint64_t(0));
        EXPECT_EQ(r.u32(), 0u);  // globals
        r.text();
        // Six table sizes and one word each for the instances, the render state and the textures.
        for (int i = 0; i < 9; ++i) r.u32();  // table sizes, instances, render state, textures
        EXPECT_EQ(r.text(), expected);
        EXPECT_EQ(r.left(), 0u);
    }
    MemFree(shown);
    EXPECT_FALSE(debugger_link_state().paused);
}

// The next reply read straight off the socket, without serving the link (the game serves it).
ReplyReader read_reply(Client& client, uint32_t command) {
    // Meant for a second thread while the game's thread serves the link. It relies on the client's
    // receive limit to end a wait, and it must not serve the link itself, or two threads would be
    // working on the same state.
    ReplyReader header(client.read_exact(12));
    EXPECT_EQ(header.u32(), kDebuggerPacketMagic);
    const uint32_t length = header.u32();
    EXPECT_EQ(header.u32(), command);
    return ReplyReader(client.read_exact(length >= 12 ? length - 12 : 0));
}

TEST_F(DebuggerLink, StatusCarriesTheFrameRateAndTheEventTagsOnlyInTheLayerRoomModel) {
    const int32_t saved_fps = main_loop_pacing().frames_per_second;
    main_loop_pacing().frames_per_second = 57;
    // The tags need both the layer room model and logging left on. With the model off, the frame
    // rate and the tag count are missing from the status altogether; with logging off the count is
    // there but 0.
    const struct {
        bool layers;
        uint8_t debugger_off;
        bool tags;
    } cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
    Client client(port_);
    log_in(client);
    std::string output;
    OutputConsole.CaptureInto(&output);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "layers " << c.layers << ", logging off " << int(c.debugger_off));
        GameHeader().layer_mode = c.layers;
        GameHeader().debugger_off = c.debugger_off;
        const ScriptValue hello("hello");
        show_debug_message_direct(&hello);
        // Asking for a restart leaves a tag of its own. The pending room is cleared right after
        // it, so no restart is carried out by a later test.
        request_game_restart();
        pending_room_set(ROOM_NONE);
        debug_add_event_tag(4, "Create %ix%i surface (id %i)", 64, 32, 3);
        for (int round = 0; round < 2; ++round) {
            client.send_bytes(request(1, {5, 0}));
            ReplyReader r = reply(client, 1);
            EXPECT_EQ(r.u32(), 0u);  // running
            EXPECT_EQ(r.u32(), 5u);
            r.s32();  // average frame time
            if (c.layers) {
                EXPECT_EQ(r.s32(), 57);
            }
            r.u32();  // memory in use
            EXPECT_EQ(r.u64(), 0u);
            if (c.layers) {
                // Sent once: the second status has none.
                const uint32_t n = uint32_t(r.take(2));
                // Three tags in the first status and none in the second: sending them empties the
                // list.
                ASSERT_EQ(n, c.tags && round == 0 ? 3u : 0u);
                const std::pair<uint64_t, const char*> expected[] = {
                    {1, "hello"}, {2, "Game restarted"}, {4, "Create 64x32 surface (id 3)"}};
                for (uint32_t i = 0; i < n; ++i) {
                    EXPECT_EQ(r.take(2), expected[i].first);
                    EXPECT_EQ(r.text(), expected[i].second);
                }
            }
            EXPECT_EQ(r.text(), "");  // captured output
            EXPECT_EQ(r.s32(), 0);    // no profiler frames
            EXPECT_EQ(r.left(), 0u);
        }
    }
    // The capture writes into a local string, so it has to be ended before that string goes out of
    // scope.
    OutputConsole.CaptureInto(nullptr);
    GameHeader().layer_mode = false;
    GameHeader().debugger_off = 0;
    main_loop_pacing().frames_per_second = saved_fps;
}

TEST_F(DebuggerLink, EventTagsPastTheLimitAreDroppedWithOneWarningUntilTheNextStatus) {
    GameHeader().layer_mode = true;
    GameHeader().debugger_off = 0;  // a game loaded by an earlier test may have left it set
    Client client(port_);
    log_in(client);
    std::string output;
    OutputConsole.CaptureInto(&output);
    const std::string warning =
        "Tag name array exceeds max length of 4096 per frame (reduce calls to debug_event)\n";
    // The second round repeats the first after a status has been sent. It shows that the status
    // makes room again and also lets the warning appear once more.
    for (int round = 0; round < 2; ++round) {
        // Exactly as many tags as fit, so nothing may be printed yet. The next one causes the
        // warning and the one after it is dropped without another.
        for (int i = 0; i < kDebugEventTagMax; ++i) debug_add_event_tag(1, "tag %d", i);
        EXPECT_EQ(output, "");
        debug_add_event_tag(1, "one too many");
        EXPECT_EQ(output, warning);
        debug_add_event_tag(1, "two too many");
        EXPECT_EQ(output, warning);
        output.clear();
        client.send_bytes(request(1, {0, 0}));
        ReplyReader r = reply(client, 1);
        for (int i = 0; i < 5; ++i) r.u32();  // paused, echo, frame time, rate, memory
        r.u64();
        // The status holds the tags that fitted; the two dropped ones are not counted.
        ASSERT_EQ(r.take(2), uint64_t(kDebugEventTagMax));
        for (int i = 0; i < kDebugEventTagMax; ++i) {
            r.take(2);
            r.text();
        }
        EXPECT_EQ(r.text(), "");
    }
    OutputConsole.CaptureInto(nullptr);
    GameHeader().layer_mode = false;
}

TEST_F(DebuggerLink, APauseDuringALongInterpretedLoopHoldsItAtTheNextPump) {
    Variable_SetName("n", SCOPE_GLOBAL, 0);
    // Counts the global n from 0 to 100000 one at a time, so the value of n tells how far the loop
    // had come when it was stopped.
    CCode* loop = code(R"(
        push.i 0
        pop.v.i global.n
    again:
        push.v global.n
        push.i 1
        add.i.v
        pop.v.v global.n
        push.v global.n
        push.i 100000
        set.i.v lt
        bt again
        push.v global.n
        ret.v
    )");
    Client client(port_);
    log_in(client);
    // A request for one watch, labelled 7, that reads n. It is used twice while the game is held,
    // so two equal answers mean that no instruction ran between them.
    const std::vector<uint8_t> watch_n = [] {
        std::vector<uint8_t> data;
        put(data, 1);
        put(data, 7);
        const std::vector<uint8_t> record = CodeRecord{"push.v global.n", {{"n", {0}}}}.bytes();
        data.insert(data.end(), record.begin(), record.end());
        return request_bytes(10, data);
    }();
    std::vector<uint8_t> pause = request(3);
    // Pause and watch go out as one message, so the first count is taken right after the pause
    // takes effect.
    pause.insert(pause.end(), watch_n.begin(), watch_n.end());
    client.send_bytes(pause);
    // The debugger's side while the game runs the loop: the count twice, the status, then resume.
    std::string first, second;
    uint32_t paused = 0;
    // The loop occupies this thread, and the link is served from inside it, so the debugger's side
    // needs a thread of its own and reads with read_reply. It sends the resume last, since the
    // loop cannot finish before that.
    std::thread debugger([&] {
        ReplyReader a = read_reply(client, 10);
        a.u32();
        a.u32();
        first = a.value();
        client.send_bytes(watch_n);
        ReplyReader b = read_reply(client, 10);
        b.u32();
        b.u32();
        second = b.value();
        client.send_bytes(request(1, {0, 0}));
        paused = read_reply(client, 1).u32();
        client.send_bytes(request(4));
    });
    ScriptValue result;
    vm_execute(loop, nullptr, nullptr, &result);
    // The strings and the status are written by the other thread, so they may be read only after
    // the join.
    debugger.join();
    EXPECT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(value_to_real(&result), 100000.0);
    // Held part way through, and nothing ran while held.
    ASSERT_GT(first.size(), 2u);
    // A value's text is its kind, a space and then the number, so the part after the space is
    // converted. Being strictly between 0 and 100000, it shows that the loop was stopped on its
    // way.
    const double at = std::stod(first.substr(first.find(' ') + 1));
    EXPECT_GT(at, 0.0);
    EXPECT_LT(at, 100000.0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(paused, 1u);
    EXPECT_FALSE(debugger_link_state().paused);
}

TEST_F(DebuggerLink, IsServedWhileAModalDialogWaits) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << SDL_GetError();
    // An event left over from an earlier test could answer the dialog before the debugger's side
    // has had its turn.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    text_entry_dialog_allow_offscreen(true);
    if (!text_entry_dialog_available()) {
        // The setting is undone on the way out as well, so a skipped test does not change how
        // dialogs behave in later ones.
        text_entry_dialog_allow_offscreen(false);
        GTEST_SKIP() << "no dialog window";
    }
    Client client(port_);
    log_in(client);
    client.send_bytes(request(3));
    client.send_bytes(request(1, {42, 0}));
    // The debugger's side: the status comes while the dialog waits; then Escape answers it.
    uint32_t paused = 0, echo = 0;
    std::thread debugger([&] {
        ReplyReader r = read_reply(client, 1);
        paused = r.u32();
        echo = r.u32();
        // The resume is sent before Escape, so the game is not left held once the dialog has
        // closed. The key is pushed from this thread because the main one is inside the dialog.
        client.send_bytes(request(4));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    });
    std::vector<TextEntryField> fields(1);
    const TextEntryAnswer answer = text_entry_dialog_run("Caption", "Prompt", fields);
    debugger.join();
    text_entry_dialog_allow_offscreen(false);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(answer, kTextEntryCancel);
    EXPECT_EQ(paused, 1u);
    EXPECT_EQ(echo, 42u);
    // The resume sent during the dialog was served before it closed or at the next service.
    ASSERT_TRUE(serve_until([] { return !debugger_link_state().paused; }));
}

TEST_F(DebuggerLink, IsServedWhileAMessageBoxOfABuiltInWaitsWithProfilingSuspended) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    dialog_window_allow_offscreen(true);
    if (!message_box_available()) {
        dialog_window_allow_offscreen(false);
        GTEST_SKIP() << "no dialog window";
    }
    // Registers the interaction functions with the test's collector, so that call_builtin can find
    // them by name.
    collect_builtins(register_interaction_functions);
    Client client(port_);
    log_in(client);
    struct Case {
        const char* builtin;
        double answer;  // Return presses the first button
    };
    for (const Case& c : {Case{"show_message", -100}, Case{"show_question", 1}}) {
        SCOPED_TRACE(c.builtin);
        // Each case has to start with profiling running, or the flag seen during the box would
        // prove nothing.
        ASSERT_FALSE(g_debug.profiler.suspended);
        // The debugger's side while the box waits: status, a pause and a resume are served; profiling
        // stays suspended through the resume; then Return answers the box.
        uint32_t echo = 0, held = 1, after = 1;
        bool suspended_first = false, suspended_after_resume = false;
        box_answerer::Answer answer;
        std::atomic<bool> taken{false};
        std::thread debugger([&] {
            client.send_bytes(request(1, {7, 0}));
            ReplyReader first = read_reply(client, 1);
            first.u32();
            echo = first.u32();
            suspended_first = g_debug.profiler.suspended;
            client.send_bytes(request(3));
            // The status behind the pause shows that the pause was served while the box was open.
            // The one after the resume must say running again, with the box still waiting.
            client.send_bytes(request(1, {8, 0}));
            held = read_reply(client, 1).u32();
            client.send_bytes(request(4));
            client.send_bytes(request(1, {9, 0}));
            after = read_reply(client, 1).u32();
            // A resume normally means the game goes on, but here the box is still open. Profiling
            // must stay suspended, or the time spent waiting would be counted as the game's.
            suspended_after_resume = g_debug.profiler.suspended;
            answer = box_answerer::answer_until_taken(dialog_caption(), box_answerer::Key::Return, taken);
        });
        const ScriptValue result = call_builtin(c.builtin, {ScriptValue("Go on?")});
        // Tells the answering side that the box is gone, so it stops trying and the join below can
        // return.
        taken = true;
        debugger.join();
        EXPECT_TRUE(answer.answered) << answer.failure;
        EXPECT_EQ(echo, 7u);
        EXPECT_EQ(held, 1u);
        EXPECT_EQ(after, 0u);
        EXPECT_TRUE(suspended_first);
        EXPECT_TRUE(suspended_after_resume);
        EXPECT_FALSE(g_debug.profiler.suspended);
        // A result that is not a real is turned into -100, the value listed for show_message, so
        // both builtins can be checked by one comparison.
        EXPECT_EQ(result.kind == VALUE_REAL ? result.real : -100, c.answer);
    }
    dialog_window_allow_offscreen(false);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST(DebuggerLinkSocket, ListensOnTheLoopbackAddressOnly) {
    ASSERT_TRUE(debugger_link_start(0));
    char port[8];
    // The kernel writes ports as four upper-case hexadecimal digits after a colon, and the search
    // text is put into that form.
    std::snprintf(port, sizeof port, ":%04X", unsigned(debugger_link_port()));
    // The kernel's table of TCP sockets: the listener (state 0A) with its local address.
    std::ifstream table("/proc/net/tcp");
    std::string line, listening;
    while (std::getline(table, line))
        if (line.find(port) != std::string::npos && line.find(" 0A ") != std::string::npos) listening = line;
    // The link is closed before the assertions, so a failure does not leave it listening for the
    // tests after this one, as no fixture cleans up here.
    debugger_link_reset();
    ASSERT_FALSE(listening.empty());
    EXPECT_NE(listening.find("0100007F" + std::string(port)), std::string::npos) << listening;
    EXPECT_EQ(debugger_link_port(), 0);
}

}  // namespace
