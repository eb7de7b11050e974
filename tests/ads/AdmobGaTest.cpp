/*
 * Checks, value by value, what AdmobGA_Helper::GA_Log does with an AdmobGAEvents value. The
 * expected event names stand in a table indexed by the value's integer, and one test walks that
 * table, clearing the captured debug lines and analytics events before each call so that every
 * check sees a single value's output. It then counts what reached the analytics file over the
 * whole walk. A second test passes integers outside the table and expects warnings in place of
 * events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdmobGA_Helper.h"
#include "platform/core/Debug.h"
#include "platform/sdk/AnalyticsLog.h"
#include "support/AnalyticsFixture.h"

namespace {
using Lines = std::vector<std::string>;

// Null also fills any array element without an initialiser, so a row left out of the table raises
// no compile error: later rows shift up by one and the last slot reads as kNone.
constexpr const char* kNone = nullptr;
// A marker compared by address, not by text. The table must use this constant itself, because a
// second literal with the same words need not share its address.
constexpr const char* kOffline = "(offline line)";

// The design event each value sends, typed row by row from the dashboard's
// table: kNone for a value that sends nothing, kOffline for the one value that
// only writes its offline line.
const char* const kExpected[165] = {
    /* 0 */ "Admob_Initializing",
    /* 1 */ "Admob_Initialized",
    /* 2 */ "Admob_iAd_Request_H_Ecpm",
    /* 3 */ "Admob_iAd_Request_M_Ecpm",
    /* 4 */ "Admob_iAd_Request_L_Ecpm",
    /* 5 */ "Admob_vAd_Request_H_Ecpm",
    /* 6 */ "Admob_vAd_Request_M_Ecpm",
    /* 7 */ "Admob_vAd_Request_L_Ecpm",
    /* 8 */ "Admob_rAd_Request_H_Ecpm",
    /* 9 */ "Admob_rAd_Request_M_Ecpm",
    /* 10 */ "Admob_rAd_Request_L_Ecpm",
    /* 11 */ kNone,
    /* 12 */ "Admob_iAd_Loaded_H_Ecpm",
    /* 13 */ "Admob_iAd_Loaded_M_Ecpm",
    /* 14 */ "Admob_iAd_Loaded_L_Ecpm",
    /* 15 */ "Admob_vAd_Loaded_H_ECPM",
    /* 16 */ "Admob_vAd_Loaded_M_ECPM",
    /* 17 */ "Admob_vAd_Loaded_L_ECPM",
    /* 18 */ "Admob_rAd_Loaded_H_Ecpm",
    /* 19 */ kNone,
    /* 20 */ kNone,
    /* 21 */ "Admob_iAd_ShowCall_H_Ecpm",
    /* 22 */ "Admob_iAd_ShowCall_M_Ecpm",
    /* 23 */ "Admob_iAd_ShowCall_L_Ecpm",
    /* 24 */ kNone,
    /* 25 */ kNone,
    /* 26 */ kNone,
    /* 27 */ "Admob_vAd_ShowCall_H_Ecpm",
    /* 28 */ "Admob_vAd_ShowCall_M_Ecpm",
    /* 29 */ "Admob_vAd_ShowCall_L_Ecpm",
    /* 30 */ "Admob_rAd_ShowCall_H_Ecpm",
    /* 31 */ "Admob_rAd_ShowCall_M_Ecpm",
    /* 32 */ "Admob_rAd_ShowCall_L_Ecpm",
    /* 33 */ kNone,
    /* 34 */ "Admob_iAd_WillDisplay_H_Ecpm",
    /* 35 */ "Admob_iAd_WillDisplay_M_Ecpm",
    /* 36 */ "Admob_iAd_WillDisplay_L_Ecpm",
    /* 37 */ "Admob_vAd_WillDisplay_H_Ecpm",
    /* 38 */ "Admob_vAd_WillDisplay_M_Ecpm",
    /* 39 */ "Admob_vAd_WillDisplay_L_Ecpm",
    /* 40 */ "Admob_rAd_WillDisplay_H_Ecpm",
    /* 41 */ "Admob_rAd_WillDisplay_M_Ecpm",
    /* 42 */ "Admob_rAd_WillDisplay_L_Ecpm",
    /* 43 */ kNone,
    /* 44 */ "Admob_iAd_Displayed_H_Ecpm",
    /* 45 */ "Admob_iAd_Displayed_M_Ecpm",
    /* 46 */ "Admob_iAd_Displayed_L_Ecpm",
    /* 47 */ "Admob_vAd_Displayed_H_Ecpm",
    /* 48 */ "Admob_vAd_Displayed_M_Ecpm",
    /* 49 */ "Admob_vAd_Displayed_L_Ecpm",
    /* 50 */ "Admob_rAd_Displayed_H_Ecpm",
    /* 51 */ "Admob_rAd_Displayed_M_Ecpm",
    /* 52 */ "Admob_rAd_Displayed_L_Ecpm",
    /* 53 */ kNone,
    /* 54 */ "Admob_iAd_NoInventory_H_Ecpm",
    /* 55 */ "Admob_iAd_NoInventory_M_Ecpm",
    /* 56 */ "Admob_iAd_NoInventory_L_Ecpm",
    /* 57 */ "Admob_vAd_NoInventory_H_Ecpm",
    /* 58 */ "Admob_vAd_NoInventory_M_Ecpm",
    /* 59 */ "Admob_vAd_NoInventory_L_Ecpm",
    /* 60 */ "Admob_rAd_NoInventory_H_Ecpm",
    /* 61 */ "Admob_rAd_NoInventory_M_Ecpm",
    /* 62 */ "Admob_rAd_NoInventory_L_Ecpm",
    /* 63 */ "Admob_rAd_Started_H_Ecpm",
    /* 64 */ "Admob_rAd_Started_M_Ecpm",
    /* 65 */ "Admob_rAd_Started_L_Ecpm",
    /* 66 */ "Admob_rAd_Reward_H_Ecpm",
    /* 67 */ "Admob_rAd_Reward_M_Ecpm",
    /* 68 */ kNone,
    /* 69 */ kNone,
    /* 70 */ "Admob_iAd_Clicked",
    /* 71 */ "Admob_vAd_Clicked",
    /* 72 */ "Admob_rAd_Clicked",
    /* 73 */ "Admob_iAd_Closed_H_Ecpm",
    /* 74 */ "Admob_iAd_Closed_M_Ecpm",
    /* 75 */ "Admob_iAd_Closed_L_Ecpm",
    /* 76 */ "Admob_vAd_Closed_H_Ecpm",
    /* 77 */ "Admob_vAd_Closed_M_Ecpm",
    /* 78 */ "Admob_vAd_Closed_L_Ecpm",
    /* 79 */ "Admob_rAd_Closed_H_Ecpm",
    /* 80 */ "Admob_rAd_Closed_M_Ecpm",
    /* 81 */ "Admob_rAd_Closed_L_Ecpm",
    /* 82 */ kNone,
    /* 83 */ "Admob_Adapters_Initialized",
    /* 84 */ "Admob_Adapters_NotInitialized",
    /* 85 */ "Admob_rAd_RewardFailedToShow",
    /* 86 */ "Admob_SB_Request_H_Ecpm",
    /* 87 */ "Admob_SB_Request_M_Ecpm",
    /* 88 */ "Admob_SB_Request_L_Ecpm",
    /* 89 */ "Admob_AB_Request_H_Ecpm",
    /* 90 */ "Admob_AB_Request_M_Ecpm",
    /* 91 */ "Admob_AB_Request_L_Ecpm",
    /* 92 */ "Admob_SMB_Request_H_Ecpm",
    /* 93 */ "Admob_SMB_Request_M_Ecpm",
    /* 94 */ "Admob_SMB_Request_L_Ecpm",
    /* 95 */ "Admob_MB_Request_H_Ecpm",
    /* 96 */ "Admob_MB_Request_M_Ecpm",
    /* 97 */ "Admob_MB_Request_L_Ecpm",
    /* 98 */ "Admob_SB_ShowCall_H_Ecpm",
    /* 99 */ "Admob_SB_ShowCall_M_Ecpm",
    /* 100 */ "Admob_SB_ShowCall_L_Ecpm",
    /* 101 */ "Admob_AB_ShowCall_H_Ecpm",
    /* 102 */ "Admob_AB_ShowCall_M_Ecpm",
    /* 103 */ "Admob_AB_ShowCall_L_Ecpm",
    /* 104 */ "Admob_SMB_ShowCall_H_Ecpm",
    /* 105 */ "Admob_SMB_ShowCall_M_Ecpm",
    /* 106 */ "Admob_SMB_ShowCall_L_Ecpm",
    /* 107 */ "Admob_MB_ShowCall_H_Ecpm",
    /* 108 */ "Admob_MB_ShowCall_M_Ecpm",
    /* 109 */ "Admob_MB_ShowCall_L_Ecpm",
    /* 110 */ "Admob_SB_Loaded_H_Ecpm",
    /* 111 */ "Admob_SB_Loaded_M_Ecpm",
    /* 112 */ "Admob_SB_Loaded_L_Ecpm",
    /* 113 */ "Admob_AB_Loaded_H_Ecpm",
    /* 114 */ "Admob_AB_Loaded_M_Ecpm",
    /* 115 */ "Admob_AB_Loaded_L_Ecpm",
    /* 116 */ "Admob_SMB_Loaded_H_Ecpm",
    /* 117 */ "Admob_SMB_Loaded_M_Ecpm",
    /* 118 */ "Admob_SMB_Loaded_L_Ecpm",
    /* 119 */ "Admob_MB_Loaded_H_Ecpm",
    /* 120 */ "Admob_MB_Loaded_M_Ecpm",
    /* 121 */ "Admob_MB_Loaded_L_Ecpm",
    /* 122 */ "Admob_SB_NoInventory_H_Ecpm",
    /* 123 */ "Admob_SB_NoInventory_M_Ecpm",
    /* 124 */ "Admob_SB_NoInventory_L_Ecpm",
    /* 125 */ "Admob_AB_NoInventory_H_Ecpm",
    /* 126 */ "Admob_AB_NoInventory_M_Ecpm",
    /* 127 */ "Admob_AB_NoInventory_L_Ecpm",
    /* 128 */ "Admob_SMB_NoInventory_H_Ecpm",
    /* 129 */ "Admob_SMB_NoInventory_M_Ecpm",
    /* 130 */ "Admob_SMB_NoInventory_L_Ecpm",
    /* 131 */ "Admob_MB_NoInventory_H_Ecpm",
    /* 132 */ "Admob_MB_NoInventory_M_Ecpm",
    /* 133 */ "Admob_MB_NoInventory_L_Ecpm",
    /* 134 */ "Admob_SB_Displayed_H_Ecpm",
    /* 135 */ "Admob_SB_Displayed_M_Ecpm",
    /* 136 */ "Admob_SB_Displayed_L_Ecpm",
    /* 137 */ "Admob_AB_Displayed_H_Ecpm",
    /* 138 */ "Admob_AB_Displayed_M_Ecpm",
    /* 139 */ "Admob_AB_Displayed_L_Ecpm",
    /* 140 */ "Admob_SMB_Displayed_H_Ecpm",
    /* 141 */ "Admob_SMB_Displayed_M_Ecpm",
    /* 142 */ "Admob_SMB_Displayed_L_Ecpm",
    /* 143 */ "Admob_MB_Displayed_H_Ecpm",
    /* 144 */ "Admob_MB_Displayed_M_Ecpm",
    /* 145 */ "Admob_MB_Displayed_L_Ecpm",
    /* 146-149 clicked */ kNone,
    kNone,
    kNone,
    kNone,
    /* 150-161 closed */ kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    /* 162 */ kNone,
    /* 163 */ kOffline,
    /* 164 */ kNone,
};

using AdmobGaTest = AnalyticsFixture;

// The table is the authority here: each value's debug line and both analytics records are compared
// with its row, so a renamed event fails until its row changes too.
TEST_F(AdmobGaTest, EveryValueSendsItsEventOrNothing) {
    int sent = 0;
    // The bound must equal the size of kExpected, and indices run from 0 to 164. A new enumerator
    // needs a row at its own index as well as a larger bound in both places.
    for (int value = 0; value < 165; ++value) {
        // The expectations below don't stop the loop, so one run can report several wrong values.
        // The trace tells which value each failure belongs to.
        SCOPED_TRACE("value " + std::to_string(value));
        // Without both clears, value 11, which must send nothing, would still see the line and
        // events of value 10.
        Debug::ClearCaptured();
        AnalyticsLog::Clear();

        AdmobGA_Helper::GA_Log(static_cast<AdmobGAEvents>(value));

        const char* expected = kExpected[value];
        std::vector<std::string> events;
        // Flattens each record to service/kind/name so that whole lists can be compared. A record
        // without a name shows up as "?" and fails the comparison.
        for (const auto& e : AnalyticsLog::Events())
            events.push_back(e.service + "/" + e.kind + "/" + e.fields.value("name", "?"));
        // Both markers are tested before the last branch, which builds strings from expected;
        // building a std::string from the null kNone would be undefined.
        if (expected == kOffline) {
            // Value 163 takes this branch: exactly one debug line, and no analytics event.
            EXPECT_EQ(Debug::Captured(), Lines{"QV >> Admob_iad_ShowCall_Offline"});
            EXPECT_TRUE(events.empty());
        } else if (expected == kNone) {
            EXPECT_TRUE(Debug::Captured().empty());
            EXPECT_TRUE(events.empty());
        } else {
            ++sent;
            // Comparing the whole list also catches extra lines. For value 0 it must be the single
            // line "event Is:: Admob_Initializing".
            EXPECT_EQ(Debug::Captured(), Lines{std::string("event Is:: ") + expected});
            // Sorting leaves the order in which the two services are called out of the test;
            // "app/" sorts before "game/", as in the expected list.
            std::sort(events.begin(), events.end());
            EXPECT_EQ(events, (Lines{std::string("app/named/") + expected,
                                     std::string("game/design/") + expected}));
        }
    }
    // Of 165 rows, 30 are kNone and one is kOffline, leaving 134. This catches a row blanked by
    // mistake, and must change whenever a row starts or stops naming an event.
    EXPECT_EQ(sent, 134);

    // And the same reached the services' file, one line per event.
    std::ifstream file(AnalyticsLog::File());
    // A file that can't be opened yields no lines, so it fails the count below rather than passing
    // unnoticed.
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    // Two services for each of 134 events makes 268 lines. The total covers the whole loop, so it
    // relies on AnalyticsLog::Clear() leaving lines already in the file.
    EXPECT_EQ(lines, 2 * 134);
}

TEST_F(AdmobGaTest, AValueOutsideTheEnumerationSendsNothing) {
    // -1 and 165 sit just outside the table's range of 0 to 164, and 1000 lies well beyond it.
    for (int value : {-1, 165, 1000}) {
        AdmobGA_Helper::GA_Log(static_cast<AdmobGAEvents>(value));
    }
    // Nothing is cleared between the calls, so these checks cover all three values together and
    // need the fixture to start with empty logs.
    EXPECT_TRUE(Debug::Captured().empty());
    EXPECT_TRUE(AnalyticsLog::Events().empty());
    // One warning per value in total. Warnings are kept apart from Captured(), which must stay
    // empty here.
    EXPECT_EQ(Debug::Warnings().size(), 3u);
}
}  // namespace
