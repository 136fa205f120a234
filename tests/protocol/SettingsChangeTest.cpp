/*
 * Checks, through a scripted link, which replies ChangeReverse counts as taking the change, as
 * refusing it or as no answer at all. It also checks that the rotation, reverse and touch-mode
 * changes each send their value in byte 5 of the request.
 */
#include "LinkFixtures.h"
#include "protocol/SettingsChange.h"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using SettingsChangeWire = testing::ScriptedLink;

TEST_F(SettingsChangeWire, AnyAnswerTakesTheChangeExceptNotSupported)
{
    struct Case {
        const char* name;
        std::optional<Report> reply;  // to SetReverse 1; nothing: no answer
        bool accepted;
        bool refused;
        LinkStatus status;
    };
    // Byte 2 is 0x85, the 0x05 that the reverse request carries in byte 2 (see sent[1] below) with
    // 0x80 added.
    const Report ownCode = {0xFD, 0xA7, 0x85};
    // Only the status reply with 0x83 counts as a refusal. Both 0xE0 status replies are accepted,
    // whether byte 1 is 0x00 or the command's 0xA7. Silence gives neither accepted nor refused,
    // and the status is kNoReply.
    const Case cases[] = {
        {"the command's own reply code", ownCode, true, false, link_status::kOk},
        {"reply code 2", Report{0xFD, 0xA7, 0x02}, true, false, link_status::kOk},
        {"status reply with another code", Report{0xFD, 0x00, 0xE0, 0, 0, 0xA7, 0x05}, true, false, link_status::kOk},
        {"status reply under the command", Report{0xFD, 0xA7, 0xE0, 0, 0, 0xA7, 0x05}, true, false, link_status::kOk},
        {"status reply: not supported", Report{0xFD, 0x00, 0x83, 0, 0, 0xA7, 0x05}, false, true, link_status::kOk},
        {"no answer", std::nullopt, false, false, link_status::kNoReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is replaced on each pass and holds c by reference, so each ChangeReverse call
        // sees only the current case's reply.
        script = [&c](const Report&) { return c.reply; };
        const SettingAnswer answer = ChangeReverse(GetDeviceProtocol(), true);
        EXPECT_EQ(answer.accepted(), c.accepted);
        EXPECT_EQ(answer.refused, c.refused);
        EXPECT_EQ(answer.status, c.status);
    }
}

TEST_F(SettingsChangeWire, EachChangeSendsItsValue)
{
    ChangeRotation(GetDeviceProtocol(), Rotation::Deg270);
    ChangeReverse(GetDeviceProtocol(), true);
    ChangeTouchMode(GetDeviceProtocol(), TouchMode::MultiTouch);
    const std::vector<Report> sent = Requests();
    // The size check holds only if these three calls are the only requests the link has seen in
    // this test.
    ASSERT_EQ(sent.size(), 3u);
    // Only the first six bytes are compared. The last of them is the value: 3 for Deg270, 1 for
    // true and 3 for MultiTouch.
    EXPECT_EQ(testing::Bytes(sent[0], 0, 6), (std::vector<int>{0xFD, 0xA7, 0x00, 0x02, 0x00, 3}));
    EXPECT_EQ(testing::Bytes(sent[1], 0, 6), (std::vector<int>{0xFD, 0xA7, 0x05, 0x00, 0x00, 1}));
    EXPECT_EQ(testing::Bytes(sent[2], 0, 6), (std::vector<int>{0xFD, 0xA4, 0x00, 0x00, 0x00, 3}));
}

}  // namespace
}  // namespace zorvane
