// SPDX-FileCopyrightText: 2026 Tamberlight developers
// SPDX-License-Identifier: MIT
// The shared clock's core: the payload a leader publishes, the address it lives at, and what a
// follower does with what it receives.
#include "app/clock_window.h"
#include "platform/platform_error.h"
#include "share/clock_message.h"
#include "share/room.h"
#include "share/share_url.h"
#include "support/fake_services.h"
#include "support/rows.h"

#include <gtest/gtest.h>

namespace tamberlight {

const ClockMessage Example{"18:30", 1492, true, true, 42, "hall-pc-4711-9f3a"};
const std::string ExampleText = R"({"v":1,"clock":"18:30","interval_ms":1492,"running":true,)"
                                R"("kind":"tick","seq":42,"leader":"hall-pc-4711-9f3a"})";

TEST(ClockMessages, TheDocumentedFormBothWaysAndOddCharactersSafely) {
    EXPECT_EQ(encodeClockMessage(Example), ExampleText);
    EXPECT_EQ(decodeClockMessage(ExampleText), Example);
    ClockMessage odd = Example;
    odd.leader = "a\"b\\c\nd\x01é";
    EXPECT_EQ(decodeClockMessage(encodeClockMessage(odd)), odd);
}

struct Payload {
    std::string text;
    bool taken;
};
class Payloads : public ::testing::TestWithParam<Payload> {};

TEST_P(Payloads, OnlyWholeInRangeMessagesAreTaken) {
    EXPECT_EQ(decodeClockMessage(GetParam().text).has_value(), GetParam().taken) << GetParam().text;
}

// A whole message with the value of one field replaced.
Payload with(const std::string& field, std::string_view value, bool taken = false) {
    std::string text = R"({"v":1,"clock":"07:05","interval_ms":1,"running":true,"kind":"tick",)"
                       R"("seq":1,"leader":"x"})";
    const std::size_t at = text.find('"' + field + "\":") + field.size() + 3;
    return {text.replace(at, text.find_first_of(",}", at) - at, value), taken};
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Payloads,
    ::testing::Values(
        Payload{R"( {"leader":"x","seq":0,"kind":"jump","running":false,"interval_ms":0,)"
                R"("clock":"00:00","v":1} )",
                true},
        with("v", R"(2,"later":{"a":[1,2.5e3,null]})", true),
        with("leader", R"("\u00e9\ud83d\ude00")", true), with("seq", "9007199254740992", true),
        Payload{"garbage", false}, Payload{"[]", false}, Payload{"", false},
        with("clock", R"("24:00")"), with("clock", R"("7:05")"), with("clock", R"("07:60")"),
        with("interval_ms", "-1"), with("interval_ms", "2147483648"), with("interval_ms", "1.5"),
        with("interval_ms", "01"), with("running", "1"), with("kind", R"("wait")"),
        with("seq", "-1"), with("seq", "9007199254740993"), with("leader", R"("")"),
        with("leader", R"("\ud800")"), with("v", R"(1,"clock":"07:06")"),
        with("leader", R"("x"} x)"), with("leader", R"("x)"),
        with("v", R"(1,"deep":[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]])"),
        Payload{R"({"v":1,"clock":"07:05","interval_ms":1,"running":true,"kind":"tick","seq":1})",
                false}),
    test::textRowName<Payload>);

TEST(ClockMessages, AnythingLongerThanFourKilobytesIsNoMessage) {
    std::string padded = ExampleText;
    padded.insert(1, "\"pad\":\"" + std::string(MaxClockMessageBytes, 'x') + "\",");
    EXPECT_FALSE(decodeClockMessage(padded));
}

struct Address {
    const char* text;
    const char* broker; // "" when refused; then what the reason says
    const char* topicOrWhy;
};
class Addresses : public ::testing::TestWithParam<Address> {};

TEST_P(Addresses, BrokerAndTopicOrWhyNot) {
    const Address& a = GetParam();
    try {
        const ShareUrl url = parseShareUrl(a.text);
        EXPECT_EQ(url.broker(), a.broker);
        EXPECT_EQ(url.topic, a.topicOrWhy);
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(a.broker), "") << error.what();
        EXPECT_NE(std::string(error.what()).find(a.topicOrWhy), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Addresses,
    ::testing::Values(
        Address{"mqtt://hall/room", "hall:1883", "room"},
        Address{"mqtts://keeper@hall:8884/game/day", "hall:8884", "game/day"},
        Address{"mqtts://[::1]/room", "[::1]:8883", "room"}, Address{"mqtt://hall", "", "no topic"},
        Address{"mqtt://hall/", "", "no topic"}, Address{"mqtt://hall/room/#", "", "+ or #"},
        Address{"mqtt://hall/+/clock", "", "+ or #"},
        Address{"mqtt://u:secret@hall/room", "", "--password-file"},
        Address{"mqtt://hall:0/room", "", "port"}, Address{"mqtt://hall:99999/room", "", "port"},
        Address{"http://hall/room", "", "mqtt://"}, Address{"mqtt:///room", "", "broker"}),
    test::textRowName<Address>);

// The room, driven by what a link hears and by the time, as the shell drives it; each event's
// effects in a line: what the user reads, what is published, what the link is asked, the title.
class RoomEvents : public ::testing::Test {
protected:
    std::string did(const Room::Effects& effects) {
        std::string line;
        for (const std::string& said : effects.tell)
            line += "tell " + said + ". ";
        if (effects.publish) {
            const ClockMessage m = *decodeClockMessage(*effects.publish);
            line += "publish " + m.clock + (m.tick ? " tick " : " jump ") +
                    std::to_string(m.sequence) + ". ";
        }
        line += effects.lead ? "lead. " : "";
        line += effects.stop ? "stop. " : "";
        if (effects.show)
            line += "show '" + effects.show->status + "'" +
                    (effects.show->minute ? " at " + std::to_string(*effects.show->minute) : "") +
                    (effects.show->ring ? " ringing" : "");
        return line;
    }
    std::string message(const char* clock, std::uint64_t seq, bool tick = true,
                        const char* leader = "a") {
        return encodeClockMessage({clock, 1000, true, tick, seq, leader});
    }
    Room room;
    const ClockMessage own{"18:30", 1492, true, false, 0, ""};
};

TEST_F(RoomEvents, AFollowerShowsEachNewMinuteOnceAndRingsLiveTicksOnly) {
    EXPECT_EQ(did(room.join(false, "room", "h:1", "me", own)), "show 'room: connecting'");
    EXPECT_TRUE(room.following()) << "its own clock rests from the start";
    EXPECT_EQ(did(room.linkUp()), "show 'following room'");
    EXPECT_EQ(did(room.clockMessage(message("18:29", 1), true, 0)),
              "show 'following room' at 1109");
    EXPECT_EQ(did(room.clockMessage(message("18:30", 2), false, 0)),
              "show 'following room' at 1110 ringing");
    EXPECT_EQ(did(room.clockMessage(message("18:30", 3), false, 0)),
              "show 'following room' at 1110")
        << "the same minute again";
    EXPECT_EQ(did(room.clockMessage(message("18:31", 3), false, 0)), "") << "a repeated number";
    EXPECT_EQ(did(room.clockMessage(message("18:31", 4, false), false, 0)),
              "show 'following room' at 1111")
        << "a jump";
    EXPECT_EQ(did(room.clockMessage(message("18:29", 1, true, "b"), false, 0)),
              "show 'following room' at 1109 ringing")
        << "a new leader counts afresh";
    EXPECT_EQ(did(room.clockMessage("garbage", false, 1000)),
              "tell ignored a message on room that is no leader's clock. ");
    EXPECT_EQ(did(room.clockMessage("{}", false, 60999)), "") << "told once a minute";
    EXPECT_EQ(did(room.clockMessage("{}", false, 61000)).substr(0, 7), "tell ig");
    EXPECT_EQ(did(room.leaderPresence(false)), "show 'following room: leader gone'");
    room.clockMessage(encodeClockMessage({"18:40", 0, false, false, 9, "b"}), false, 0);
    EXPECT_FALSE(room.shown().leaderRunning);
    EXPECT_EQ(did(room.refused("the broker h:1 refused")),
              "tell the broker h:1 refused; this clock runs on its own. show ''");
    EXPECT_FALSE(room.following());
}

TEST_F(RoomEvents, ALeaderListensFirstAndLeadsAnEmptyRoomOnly) {
    room.join(true, "room", "h:1", "me", own);
    EXPECT_EQ(did(room.linkDown("refused")),
              "tell cannot reach the broker h:1: refused; trying again. show 'room: no connection, "
              "retrying'");
    EXPECT_EQ(did(room.linkUp()),
              "tell the link to the broker h:1 is back. show 'room: connecting'");
    room.listeningForLeader(1000);
    EXPECT_EQ(room.nextDeadline(), 1500);
    EXPECT_EQ(did(room.timeIs(1499)), "");
    room.leaderPresence(true);
    EXPECT_EQ(
        did(room.timeIs(1500)),
        "tell another clock leads room on h:1 already; this clock runs on its own. stop. show ''");

    Room empty;
    empty.join(true, "room", "h:1", "me", own);
    empty.linkUp();
    empty.listeningForLeader(0);
    EXPECT_EQ(did(empty.timeIs(500)), "publish 18:30 jump 1. lead. show 'leading room'");
    empty.followerPresence("f1", true);
    EXPECT_EQ(did(empty.followerPresence("f2", true)), "show 'leading room (2 following)'");
    EXPECT_EQ(did(empty.clockMoved({"18:31", 1492, true, true, 0, ""})), "publish 18:31 tick 2. ");
    EXPECT_EQ(did(empty.linkDown("gone")).substr(0, 30), "tell lost the link to the brok");
    EXPECT_EQ(did(empty.linkDown("gone")), "show 'room: no connection, retrying'") << "told once";
    EXPECT_EQ(did(empty.linkUp()),
              "tell the link to the broker h:1 is back. publish 18:31 jump 3. lead. show 'leading "
              "room'")
        << "a leader that was away tells its clock again, as a jump";
}

// What the window does with what the room shows: a follower's own clock and its controls rest.
TEST(RoomShown, AFollowerShowsTheLeadersTimeAndStopAndItsControlsRest) {
    test::FakeServices services;
    ClockWindow window{services};
    window.scheduleBox.setText("t\r\n18:30 briefing");
    window.applySchedule();
    window.room().join(false, "room", "h:1", "me", window.ownClockMessage(false));
    window.room().linkUp();
    window.showRoom(
        *window.room()
             .clockMessage(encodeClockMessage({"18:30", 0, false, true, 1, "a"}), false, 0)
             .show);
    EXPECT_EQ(window.title(), "Tamberlight – following room");
    EXPECT_FALSE(window.timerRuns() || window.baseHourButton.enabled || window.intervalBox.enabled);
    EXPECT_TRUE(window.stoppedMark.visible) << "the leader's clock stands still";
    EXPECT_EQ(window.clockText.caption, "18:30");
    EXPECT_EQ(services.sounds, std::vector<std::string>{"beep"});
}

} // namespace tamberlight
