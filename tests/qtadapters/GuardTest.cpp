/*
 * Tests RunGuarded and Guarded against a message recorder. An exception ends the handler and its
 * text is shown once as an error, and the silent Abort shows nothing. A thrown value that is no
 * std::exception is still reported, and a failing message display is absorbed. A Guarded slot gets
 * the signal's arguments.
 */
#include "qtadapters/Guard.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/MessageRecorder.h"
#include "util/Abort.h"

using namespace pdvconf;

TEST(Guard, AnExceptionEndsTheHandlerAndItsTextIsShown) {
  TMessageRecorder messages;
  bool after = false;
  RunGuarded(messages, [&] {
    throw std::runtime_error("Tabela em uso.");
    // Never reached; the check below uses it to prove that the throw ended the handler.
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(messages.Messages, (std::vector<TRecordedMessage>{{mkError, "Tabela em uso."}}));
}

TEST(Guard, TheSilentAbortShowsNothing) {
  TMessageRecorder messages;
  RunGuarded(messages, [] { Abort(); });
  EXPECT_TRUE(messages.Messages.empty());
}

TEST(Guard, SomethingThatIsNoStdExceptionIsStillReported) {
  TMessageRecorder messages;
  RunGuarded(messages, [] { throw 42; });
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0].Kind, mkError);
}

TEST(Guard, AMessageBoxThatFailsDoesNotLetTheExceptionOut) {
  TMessageRecorder messages;
  // The display throws too, so RunGuarded must absorb this second exception as well.
  messages.OnShow = [](const TRecordedMessage&) { throw std::runtime_error("no display"); };
  EXPECT_NO_THROW(RunGuarded(messages, [] { throw std::runtime_error("first"); }));
}

TEST(Guard, GuardedHandlersReceiveTheSignalsArguments) {
  TMessageRecorder messages;
  QObject sender;
  int received = 0;
  QObject::connect(&sender, &QObject::objectNameChanged, &sender, Guarded(messages, [&](const QString& name) {
    received = name.size();
    throw std::runtime_error("from a slot");
  }));
  sender.setObjectName("four");
  EXPECT_EQ(received, 4);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"from a slot"});
}
