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

const ClockMessage Example{"18:30",       1492, true, true, 42, "hall-pc-4711-9f3a",
                           1796601600000, 2,    3,    18};
const std::string ExampleText = R"({"v":1,"clock":"18:30","interval_ms":1492,"running":true,)"
                                R"("kind":"tick","seq":42,"leader":"hall-pc-4711-9f3a",)"
                                R"("since":1796601600000,"term":2,"day":3,"base":18})";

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
        Address{"http://hall/room", "", "mqtt://"}, Address{"mqtt:///room", "", "broker"},
        Address{"mqtt://[fe80::1%eth0]/r", "[fe80::1%eth0]:1883", "r"},
        Address{"mqtt://[fe80::1%25eth0]:1/r", "[fe80::1%eth0]:1", "r"},
        Address{"mqtt://hall/$SYS/x", "", "broker's own"}, Address{"mqtt://hall/r?x=1", "", "?"}),
    test::textRowName<Address>);

// The room, driven by what a link hears and by the time, as the shell drives it; each event's
// effects in a line: what the user reads, what is published, what the link is asked, what the
// window takes up and shows.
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
        line += effects.takeUp ? "take up " + effects.takeUp->clock + ". " : "";
        if (const auto& show = effects.show)
            line += "show '" + show->status + "'" +
                    (show->mark != Room::Mark::None
                         ? " mark " + std::to_string(static_cast<int>(show->mark))
                         : "") +
                    (show->onItsOwn ? " own" : "") +
                    (show->minute ? " at " + std::to_string(*show->minute) : "") +
                    (show->ring ? " ringing" : "");
        return line;
    }
    static std::string message(const char* clock, std::uint64_t seq, bool tick = true,
                               const char* leader = "a", std::uint64_t since = 100,
                               std::uint32_t term = 0) {
        return encodeClockMessage({clock, 1000, true, tick, seq, leader, since, term, 0, -1});
    }
    Room room;
    const ClockMessage own{"18:30", 1492, true, false, 0, "", 0, 0, 0, -1};
};

TEST_F(RoomEvents, AFollowerShowsEachNewMinuteOnceAndRingsLiveTicksOnly) {
    EXPECT_EQ(did(room.join(false, "room", "h:1", "me", own, 0)), "show 'room: connecting' mark 1");
    EXPECT_TRUE(room.following()) << "its own clock rests from the start";
    EXPECT_EQ(did(room.linkUp(0)), "show 'following room: waiting for its leader' mark 1");
    EXPECT_EQ(did(room.clockMessage(message("18:29", 1), true, 0)),
              "show 'following room: waiting for its leader' mark 1 at 1109")
        << "what the broker kept is no sign of a live leader";
    EXPECT_EQ(did(room.clockMessage(message("18:30", 2), false, 0)),
              "show 'following room' at 1110 ringing");
    EXPECT_EQ(did(room.clockMessage(message("18:30", 3), false, 1000)),
              "show 'following room' at 1110")
        << "the same minute again";
    EXPECT_EQ(did(room.clockMessage(message("18:31", 3), false, 1000)), "") << "a repeated number";
    EXPECT_EQ(did(room.clockMessage(message("18:31", 4, false), false, 2000)),
              "show 'following room' at 1111")
        << "a jump";
    EXPECT_EQ(did(room.clockMessage(message("18:32", 5), false, 2100)),
              "show 'following room' at 1112 ringing")
        << "a tick soon after a jump";
    EXPECT_EQ(did(room.clockMessage(message("18:33", 6), false, 2200)),
              "show 'following room' at 1113")
        << "a tick held up on the way, closer to the last tick than a quarter interval";
    EXPECT_EQ(did(room.clockMessage("garbage", false, 3000)),
              "tell ignored a message on room that is no leader's clock. ");
    EXPECT_EQ(did(room.clockMessage("{}", false, 62999)), "") << "told once a minute";
    EXPECT_EQ(did(room.clockMessage("{}", false, 63000)).substr(0, 7), "tell ig");
    EXPECT_EQ(did(room.refused("the broker h:1 refused")),
              "tell the broker h:1 refused; this clock runs on its own. show '' mark 5");
    EXPECT_FALSE(room.following());
}

// Unheard, a follower runs on at its leader's pace and rings its own minutes; heard again, it
// takes the leader's time, and no minute rings twice.
TEST_F(RoomEvents, ASilentLeadersFollowersRunOnAndRingEachMinuteOnce) {
    room.join(false, "room", "h:1", "me", own, 0);
    room.linkUp(0);
    room.clockMessage(message("06:00", 1), false, 0);
    EXPECT_EQ(room.nextDeadline(), 1250) << "a little over one interval";
    EXPECT_EQ(did(room.timeIs(1250)),
              "show 'following room, running on its own' own at 361 ringing");
    EXPECT_EQ(did(room.linkDown("gone")),
              "tell lost the link to the broker h:1: gone; trying again. show 'room: no "
              "connection, retrying' mark 3 own");
    EXPECT_EQ(did(room.timeIs(2250)),
              "show 'room: no connection, retrying' mark 3 own at 362 ringing");
    room.linkUp(3000);
    EXPECT_EQ(did(room.clockMessage(message("06:02", 3), false, 3100)),
              "show 'following room' at 362")
        << "its minute rang already";
    EXPECT_EQ(did(room.clockMessage(message("06:05", 4), false, 4100)),
              "show 'following room' at 365 ringing")
        << "a jump of the room's time rings where it lands, as the leader's tick does";
    EXPECT_EQ(did(room.clockMessage(message("06:04", 5, false), false, 5100)),
              "show 'following room' at 364");
    EXPECT_EQ(did(room.clockMessage(message("06:05", 6), false, 6100)),
              "show 'following room' at 365")
        << "the room went back: what rang this day rings no more";
    const auto nextDay = [](const char* clock, std::uint64_t seq, bool tick) {
        return encodeClockMessage({clock, 1000, true, tick, seq, "a", 100, 0, 1, -1});
    };
    room.clockMessage(nextDay("06:04", 7, false), false, 7100);
    EXPECT_EQ(did(room.clockMessage(nextDay("06:05", 8, true), false, 8100)),
              "show 'following room' at 365 ringing")
        << "a new day (a base hour on the leader) rings its minutes again";
    EXPECT_EQ(did(room.timeIs(8100 + Room::LeaderGone)),
              "show 'following room: leader gone, running on its own' mark 4 own at 366 ringing");
}

// Of two leaders the one that took the room over last keeps it, or at the same turn the one
// that led longer; for its followers as for the two.
TEST_F(RoomEvents, TwoLeadersAgreeOnTheOneThatKeepsTheRoom) {
    room.join(true, "room", "h:1", "me", own, 1000);
    room.linkUp(0);
    room.listeningForLeader(0);
    EXPECT_EQ(did(room.timeIs(500)), "publish 18:30 jump 1. lead. show 'leading room'")
        << "an empty room: it leads from its own time";
    EXPECT_EQ(did(room.clockMessage(message("07:00", 1, true, "z", 1600), false, 600)), "")
        << "a leader that began later gives way";
    EXPECT_EQ(did(room.clockMessage(message("07:00", 1, true, "b", 1500), false, 700)),
              "tell another clock leads room too, and the room keeps it; this clock follows it "
              "now. show 'standing by to lead room' mark 2 at 420 ringing")
        << "began at the same time (1500): the lesser identity keeps it";
    EXPECT_EQ(did(room.clockMessage(message("09:00", 2, true, "z", 1600), false, 800)), "")
        << "its followers ignore the one that gave way";
    EXPECT_EQ(did(room.clockMessage(message("08:00", 1, true, "y", 9999, 1), false, 850)),
              "show 'standing by to lead room' mark 2 at 480 ringing")
        << "one that took the room over keeps it from those that led before";
    EXPECT_EQ(did(room.leaderPresence(false, false, 900)), "");
    room.timeIs(1000);
    EXPECT_EQ(did(room.timeIs(1400)),
              "tell the leader of room is gone; this clock leads it now, from 08:00. publish "
              "08:00 jump 2. lead. take up 08:00. show 'leading room'")
        << "a last will not answered at once";
}

// A would-be leader listens first: a live leader makes it stand by; a room whose leader is
// gone goes on from the time the broker kept.
TEST_F(RoomEvents, AWouldBeLeaderStandsByOrTakesUpTheRoomsTime) {
    const std::string kept = message("00:18", 40, true, "old"),
                      standBy =
                          "tell another clock leads room on h:1; this clock follows it and "
                          "leads when it is gone. show 'standing by to lead room' mark 2 at 18";
    struct Case {
        bool online, live;
        std::string after;
    } cases[] = {
        {false, false,
         "tell room on h:1 has no leader; this clock leads it from the room's time 00:18 (a base "
         "hour starts it afresh). publish 00:18 jump 1. lead. take up 00:18. show 'leading room'"},
        {true, false, standBy},
        {true, true, standBy + " ringing"},
    };
    for (const Case& c : cases) {
        Room r;
        r.join(true, "room", "h:1", "me", own, 0);
        r.linkUp(0);
        r.clockMessage(kept, !c.live, 10);
        r.leaderPresence(c.online, true, 10);
        r.listeningForLeader(20);
        EXPECT_EQ(did(r.timeIs(520)), c.after);
        if (c.online && !c.live) {
            EXPECT_EQ(did(r.timeIs(520 + Room::LeaderGone)).substr(0, 31),
                      "tell the leader of room is gone")
                << "the broker's 'online' alone counts for nothing once LeaderGone passes";
        }
    }
}

TEST_F(RoomEvents, ALeaderTellsItsClockAfterEachReturnAndEverySoOften) {
    room.join(true, "room", "h:1", "me", own, 0);
    EXPECT_EQ(did(room.linkDown("refused")),
              "tell cannot reach the broker h:1: refused; trying again. show 'room: no "
              "connection, retrying' mark 3");
    EXPECT_EQ(did(room.linkUp(0)), "tell reached the broker h:1. show 'room: connecting'");
    room.listeningForLeader(0);
    room.timeIs(500);
    room.followerPresence("f1", true, 500);
    EXPECT_EQ(did(room.followerPresence("f2", true, 40000)), "show 'leading room (2 following)'");
    EXPECT_EQ(did(room.clockMoved({"18:31", 1492, true, true, 0, "", 0, 0, 0, -1}, 41000)),
              "publish 18:31 tick 2. ");
    EXPECT_EQ(room.nextDeadline(), 41000 + Room::Heartbeat);
    EXPECT_EQ(did(room.timeIs(46000)), "publish 18:31 jump 3. ") << "a stopped clock is heard too";
    EXPECT_EQ(did(room.timeIs(500 + Room::FollowerGone)),
              "publish 18:31 jump 4. show 'leading room (1 following)'")
        << "a follower that stopped announcing itself";
    EXPECT_EQ(did(room.leaderPresence(false, false, 76000)), "publish 18:31 jump 5. lead. ")
        << "a last will that says this leader is gone is answered";
    room.linkDown("gone");
    EXPECT_EQ(did(room.linkUp(80000)),
              "tell the link to the broker h:1 is back. show 'room: connecting'")
        << "a leader whose link comes back listens again before it speaks";
    room.listeningForLeader(80000);
    EXPECT_EQ(did(room.timeIs(80500)), "publish 18:31 jump 6. lead. show 'leading room'");
}

// What the window does with what the room shows: a follower's own clock and its controls rest.
TEST(RoomShown, AFollowerShowsTheLeadersTimeAndStopAndItsControlsRest) {
    test::FakeServices services;
    ClockWindow window{services};
    window.scheduleBox.setText("t\r\n18:30 briefing");
    window.applySchedule();
    window.room().join(false, "room", "h:1", "me", window.ownClockMessage(false), 0);
    window.room().linkUp(0);
    window.showRoom(
        *window.room()
             .clockMessage(encodeClockMessage({"18:30", 0, false, true, 1, "a", 1, 0, 0, 9}), false,
                           0)
             .show);
    EXPECT_EQ(window.title(), "Tamberlight – following room");
    EXPECT_FALSE(window.timerRuns() || window.baseHourButton.enabled || window.intervalBox.enabled);
    EXPECT_EQ(window.stoppedMark.caption, "‖ 停止中") << "the leader's clock stands still";
    EXPECT_EQ(window.intervalBox.text() + " " + window.baseHourBox.text(), "0 9");
    EXPECT_EQ(window.clockText.caption, "18:30");
    EXPECT_EQ(services.sounds, std::vector<std::string>{"beep"});
    window.showRoom(*window.room().linkDown("gone").show);
    EXPECT_EQ(window.stoppedMark.caption, "‖ 停止中・接続なし");
}

} // namespace tamberlight
