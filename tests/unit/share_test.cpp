// SPDX-FileCopyrightText: 2026 Tamberlight developers
// SPDX-License-Identifier: MIT
// The shared clock's core: the payload a leader publishes, the address it lives at, and what a
// follower does with what it receives.
#include "app/form1.h"
#include "platform/platform_error.h"
#include "share/clock_message.h"
#include "share/share_url.h"
#include "support/form_test.h"
#include "support/rows.h"

#include <gtest/gtest.h>

namespace tamberlight {

using test::at;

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

class Following : public test::FormTest {
protected:
    Following() {
        form.LineBreak = "\r\n";
        form.Text1.setText("t\r\n18:30 briefing");
        form.Command5_Click();
        form.startFollowing();
    }
    Form1::Followed take(const char* clock, std::uint64_t seq, bool tick = true, bool live = true,
                         bool running = true, const char* leader = "a") {
        return form.followLeader(encodeClockMessage({clock, 1000, running, tick, seq, leader}),
                                 live);
    }
};

TEST_F(Following, ANewerMessageSetsTheClockAndAnEntryRingsOnceForItsMinute) {
    EXPECT_FALSE(form.Timer1.Enabled || form.Command8.Enabled || form.Command4.Enabled ||
                 form.Text2.Enabled || form.Text3.Enabled)
        << "a follower's own clock and its controls stand still";
    EXPECT_EQ(take("18:29", 1), Form1::Followed::Applied);
    EXPECT_EQ(take("18:30", 2), Form1::Followed::Applied);
    EXPECT_EQ(form.Label1.Caption, "18:30");
    EXPECT_EQ(form.ClockTime, at(18, 30));
    EXPECT_EQ(take("18:30", 3), Form1::Followed::Applied) << "the same minute again";
    EXPECT_EQ(take("18:31", 3), Form1::Followed::Stale) << "a repeated number";
    EXPECT_EQ(take("18:31", 1), Form1::Followed::Stale) << "an older one";
    EXPECT_EQ(take("garbage", 9), Form1::Followed::Invalid);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"beep"});
    EXPECT_EQ(form.Label3.Caption, "18:30 briefing\r\n18:30 briefing");
    EXPECT_EQ(take("18:29", 1, true, true, true, "restarted"), Form1::Followed::Applied)
        << "a new leader counts afresh";
}

TEST_F(Following, JumpsAndWhatTheBrokerKeptRingNothingAndAStopShows) {
    take("18:30", 1, false);
    take("18:30", 2, true, false);
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_FALSE(form.Label7.Visible);
    take("18:31", 3, false, true, false);
    EXPECT_TRUE(form.Label7.Visible) << "the leader's clock stopped";
    form.runAlone();
    EXPECT_TRUE(form.Timer1.Enabled && form.Command8.Enabled && form.Text3.Enabled);
    EXPECT_FALSE(form.Label7.Visible);
}

using Leading = test::FormTest;

TEST_F(Leading, TheClockIsToldAfterEveryTickAndChange) {
    std::vector<ClockMessage> told;
    form.onClockMoved = [&](bool tick) { told.push_back(form.clockMessage(tick)); };
    form.ClockTime = at(18, 29);
    form.Timer1_Timer();
    form.Text2.setText("7");
    form.Command8_Click();
    form.Text3.setText("0");
    form.Command4_Click();
    ASSERT_EQ(told.size(), 3U);
    EXPECT_EQ(told[0], (ClockMessage{"18:30", 1492, true, true, 0, ""}));
    EXPECT_EQ(told[1], (ClockMessage{"07:01", 1492, true, false, 0, ""}));
    EXPECT_EQ(told[2], (ClockMessage{"07:01", 0, false, false, 0, ""}));
    EXPECT_TRUE(form.Label7.Visible) << "a stopped clock shows it";
}

} // namespace tamberlight
