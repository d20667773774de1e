#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "runtime/ErrorSteps.h"

using namespace vb;

namespace {

// A dialog that gives the queued answers in turn and records what it was asked.
struct Dialog {
    explicit Dialog(std::vector<int> queued) : answers(std::move(queued)) {}
    std::vector<int> answers;
    std::vector<long> asked;
    std::vector<std::string> routines;
    ErrorSteps::Ask ask() {
        return [this](const RuntimeError& e, const std::string& routine) {
            asked.push_back(e.Number());
            routines.push_back(routine);
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
    }
};

}  // namespace

TEST(RuntimeError, CarriesNumberDescriptionAndSource) {
    const RuntimeError e(err::TypeMismatch);
    EXPECT_EQ(e.Number(), 13);
    EXPECT_EQ(e.Description(), "Type mismatch");
    EXPECT_STREQ(e.what(), "Type mismatch");
    const RuntimeError own(3021, "own text", "Modulo");
    EXPECT_EQ(own.Description(), "own text");
    EXPECT_EQ(own.Source(), "Modulo");
    EXPECT_EQ(DescriptionOf(3704), "Operation is not allowed when the object is closed.");
    EXPECT_EQ(DescriptionOf(123456), "");
    EXPECT_FALSE(RuntimeError(123456).Description().empty());
    try {
        Raise(err::FileNotFound);
        FAIL();
    } catch (const RuntimeError& r) {
        EXPECT_EQ(r.Description(), "File not found");
    }
}

TEST(ErrorSteps, RetryRunsTheFailingStepAgain) {
    Dialog dialog({kAnswerRetry});
    ErrorSteps steps("CargaConfiguracion", dialog.ask());
    int attempts = 0, after = 0;
    EXPECT_TRUE(steps.run([&] {
        if (++attempts == 1) Raise(err::Overflow);
    }));
    EXPECT_TRUE(steps.run([&] { ++after; }));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(dialog.asked, std::vector<long>{6});
    EXPECT_EQ(dialog.routines, std::vector<std::string>{"CargaConfiguracion"});
    EXPECT_EQ(steps.lastError(), 6);
    EXPECT_EQ(steps.lastAnswer(), kAnswerRetry);
    EXPECT_FALSE(steps.left());
}

TEST(ErrorSteps, IgnoreGoesOnWithTheNextStep) {
    Dialog dialog({kAnswerIgnore});
    ErrorSteps steps("R", dialog.ask());
    int first = 0, second = 0;
    EXPECT_TRUE(steps.run([&] { ++first; Raise(err::TypeMismatch); }));
    EXPECT_TRUE(steps.run([&] { ++second; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(steps.left());
}

TEST(ErrorSteps, AnyOtherAnswerLeavesAndNoFurtherStepRuns) {
    for (int answer : {kAnswerAbort, 0, 1, 2, 6, 7}) {
        SCOPED_TRACE(answer);
        Dialog dialog({answer});
        ErrorSteps steps("R", dialog.ask());
        int later = 0;
        EXPECT_FALSE(steps.run([] { Raise(err::FileNotFound); }));
        EXPECT_TRUE(steps.left());
        EXPECT_FALSE(steps.run([&] { ++later; }));
        EXPECT_EQ(later, 0);
        EXPECT_EQ(dialog.asked.size(), 1u);
    }
}

TEST(ErrorSteps, PassedOverNumbersSkipTheStepSilently) {
    Dialog dialog({kAnswerAbort});
    ErrorSteps steps("R", dialog.ask());
    steps.passOver({3265, 91});
    int next = 0;
    EXPECT_TRUE(steps.run([] { Raise(3265); }));
    EXPECT_TRUE(steps.run([] { Raise(err::ObjectVariableNotSet); }));
    EXPECT_TRUE(steps.run([&] { ++next; }));
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(dialog.asked.empty());
    EXPECT_EQ(steps.lastAnswer(), kAnswerIgnore);
    // A number not passed over still asks.
    EXPECT_FALSE(steps.run([] { Raise(err::TypeMismatch); }));
    EXPECT_EQ(dialog.asked, std::vector<long>{13});
}

TEST(ErrorSteps, OutOfMemoryIsErrorSevenOtherExceptionsPropagate) {
    Dialog dialog({kAnswerIgnore});
    ErrorSteps steps("R", dialog.ask());
    EXPECT_TRUE(steps.run([] { throw std::bad_alloc(); }));
    EXPECT_EQ(dialog.asked, std::vector<long>{err::OutOfMemory});
    EXPECT_THROW(steps.run([] { throw std::logic_error("bug"); }), std::logic_error);
}

TEST(ErrorSteps, WithoutADialogAnErrorLeaves) {
    ErrorSteps steps("R", nullptr);
    EXPECT_FALSE(steps.run([] { Raise(5); }));
    EXPECT_TRUE(steps.left());
}
