/*
 * A handler set for the length of a test appends report texts to one static list, and TearDown
 * puts the earlier handler back.
 */
#pragma once
// Captures the error channel's reports for the duration of a test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/error_channel.h"

inline std::vector<std::string>& captured_errors() {
    static std::vector<std::string> errors;
    return errors;
}

class ErrorCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list outlives the fixture, so texts from an earlier test would still be in it.
        captured_errors().clear();
        previous_ =
            error_set_report_handler([](const char* text, bool) { captured_errors().push_back(text); });
    }
    void TearDown() override { error_set_report_handler(previous_); }
    const std::vector<std::string>& errors() const { return captured_errors(); }

private:
    ErrorReportHandler previous_ = nullptr;
};
