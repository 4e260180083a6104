/*
 * Drives CRunEngine from the test thread, which plays the window, while a worker thread runs
 * epochs of a fake algorithm. At a pause the worker posts a notification and waits until
 * OnRunNotify has updated the view, performed pending actions and, if the run goes on, released
 * it. Next and Until take notifications and hand them over; tests that need the moment between the
 * two pop the queue themselves. A pause index counts from 0, so 99 means epoch 100, while
 * RN_FINISHED carries the number of epochs. Gates hold the worker inside a chosen epoch to fix the
 * timing.
 */
#include "RunFixture.h"
#include "TestContext.h"

#include <algorithm>
#include <thread>

using Box = CRunView::BoxKind;
using Msg = RecordingView::Message;
using Act = RecordingView::Action;

TEST_F(RunEngineTest, RunRefreshesEveryHundredEpochsAndFinishes) {
    Apply(1000);
    Engine.Run();
    EXPECT_EQ(Engine.GetRunState(), RS_RUNNING);
    EXPECT_EQ(View.Status, CRunEngine::StatusRunning);
    EXPECT_EQ(View.Clock, "00:00");
    EXPECT_TRUE(View.ClockRunning);
    EXPECT_EQ(View.ProgressHi, 1000);
    EXPECT_EQ(View.ProgressPos, 0);

    // Epoch 1000 would be due for a refresh as well, but only the end is reported, so the list
    // stops at 899 and holds nine refreshes, not ten.
    std::vector<RunNotification> expected = Refreshes({99, 199, 299, 399, 499, 599, 699, 799, 899});
    expected.push_back({RN_FINISHED, 1000});
    EXPECT_EQ(Until(RN_FINISHED), expected);
    EXPECT_EQ(Colony.Curr_Epoch, 1000);
    EXPECT_EQ(Engine.GetRunState(), RS_READY);
    EXPECT_FALSE(Engine.HasWorker());
    EXPECT_EQ(Engine.GetExitCode(), kRunExitOk);
    EXPECT_EQ(View.Status, CRunEngine::StatusChange);
    EXPECT_FALSE(View.ClockRunning);
    EXPECT_TRUE(View.CitiesGeneration);
    EXPECT_EQ(View.ProgressPos, 1000);
    EXPECT_EQ(View.Ended, 1);
    // Each pause charted the epochs since the previous one.
    EXPECT_EQ(View.BestPoints, (std::vector<size_t>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(View.ControlStates.back(), RS_READY);

    // A second Run goes on from epoch 1001 to 2000, the charts without repeated points.
    Engine.Run();
    // The indexes start again at 0 with the new run while Curr_Epoch goes on. The same list is
    // therefore expected, ending in 1000 although the colony is then at epoch 2000.
    expected.back() = {RN_FINISHED, 1000};
    EXPECT_EQ(Until(RN_FINISHED), expected);
    EXPECT_EQ(Colony.Curr_Epoch, 2000);
    EXPECT_EQ(Alg.Travelled.size(), 2000u);
    const CChart* best = Charts.FindChart(Charts.GetChartIdx("Best"));
    ASSERT_EQ(best->GetPointCount(), 2000u);
    // Point 1000 is the first one of the second run; a repeated point for epoch 1000 would sit
    // here and shift all that follow.
    EXPECT_EQ(best->GetPoints()[1000].x, 1001.0);
    EXPECT_EQ(best->GetPoints().back().x, 2000.0);
    EXPECT_EQ(Queue.Size(), 0u);
}

// A step runs one epoch and pauses, so the stop box is checked and offers Resume from the start.
// The worker lives on between steps, and unchecking the box lets it run freely.
TEST_F(RunEngineTest, StepStepThenResumeRunsOn) {
    Apply(150);
    Engine.Step();
    EXPECT_TRUE(View.StopChecked);
    EXPECT_EQ(View.StopCaption, CRunEngine::CaptionResume);
    EXPECT_EQ(View.Status, CRunEngine::StatusStep);
    EXPECT_EQ(Next(), (RunNotification{RN_STEP_DONE, 0}));
    EXPECT_EQ(Colony.Curr_Epoch, 1);
    EXPECT_EQ(Engine.GetRunState(), RS_STEP_DONE);
    EXPECT_EQ(View.Status, CRunEngine::StatusStepDone);
    EXPECT_FALSE(View.ClockRunning);
    EXPECT_EQ(View.BestPoints.back(), 1u);

    Engine.Step();
    EXPECT_EQ(Next(), (RunNotification{RN_STEP_DONE, 1}));
    EXPECT_EQ(Colony.Curr_Epoch, 2);
    EXPECT_TRUE(Engine.HasWorker());

    Engine.OnStopBox(false);
    EXPECT_EQ(View.StopCaption, CRunEngine::CaptionStop);
    EXPECT_EQ(Engine.GetRunState(), RS_RUNNING);
    // The two steps do not shift the refresh: it comes after epoch 100 of the run, not 100 epochs
    // after the resume.
    EXPECT_EQ(Until(RN_FINISHED), (std::vector<RunNotification>{{RN_REFRESH, 99}, {RN_FINISHED, 150}}));
    EXPECT_EQ(Colony.Curr_Epoch, 150);
    EXPECT_EQ(View.Starts, (std::vector<bool>{true, true}));
}

TEST_F(RunEngineTest, StepOnTheLastEpochFinishes) {
    Apply(3);
    Engine.Step();
    EXPECT_EQ(Next().Code, RN_STEP_DONE);
    Engine.Step();
    EXPECT_EQ(Next().Code, RN_STEP_DONE);
    // The third epoch is also the last, so RN_FINISHED takes the place of RN_STEP_DONE.
    Engine.Step();
    EXPECT_EQ(Next(), (RunNotification{RN_FINISHED, 3}));
    EXPECT_EQ(Engine.GetRunState(), RS_READY);
    EXPECT_EQ(Colony.Curr_Epoch, 3);
}

TEST_F(RunEngineTest, StopPausesAfterTheCurrentEpochAndResumes) {
    Apply(80);
    // The gate is armed before Run and reached before the Stop. Only this order makes sure that
    // the Stop falls into epoch 30, not into an earlier epoch or after the end.
    Alg.Gate.Arm(30);
    Engine.Run();
    ASSERT_TRUE(Alg.Gate.WaitReached());
    Engine.OnStopBox(true); // while epoch 30 runs
    EXPECT_EQ(View.StopCaption, CRunEngine::CaptionResume);
    Alg.Gate.Release();
    EXPECT_EQ(Next(), (RunNotification{RN_STOPPED, 29}));
    EXPECT_EQ(Colony.Curr_Epoch, 30);
    EXPECT_EQ(Engine.GetRunState(), RS_STOPPED);
    EXPECT_EQ(View.Status, CRunEngine::StatusStopped);
    EXPECT_EQ(View.BestPoints.back(), 30u);

    Engine.OnStopBox(false);
    EXPECT_EQ(View.Status, CRunEngine::StatusRunning);
    EXPECT_EQ(Next(), (RunNotification{RN_FINISHED, 80}));
    EXPECT_EQ(Colony.Curr_Epoch, 80);
}

TEST_F(RunEngineTest, CancelEndsTheRunAndRunContinuesFromThere) {
    Apply(60);
    Engine.Step();
    EXPECT_EQ(Next().Code, RN_STEP_DONE);
    Engine.CancelRun();
    // The worker was waiting after epoch 1, so no further epoch runs and the cancel carries the
    // same index as the step before it.
    EXPECT_EQ(Next(), (RunNotification{RN_CANCELED, 0}));
    EXPECT_EQ(Engine.GetRunState(), RS_IDLE);
    EXPECT_FALSE(Engine.HasWorker());
    EXPECT_EQ(View.Messages, (std::vector<Msg>{{CRunEngine::MsgCanceled, Box::Plain}}));
    EXPECT_EQ(View.Status, CRunEngine::StatusChange);
    EXPECT_FALSE(View.StopChecked);

    // Cancel while an epoch runs: that epoch completes, then the run ends.
    Alg.Gate.Arm(10);
    Engine.Run();
    ASSERT_TRUE(Alg.Gate.WaitReached());
    Engine.CancelRun();
    Alg.Gate.Release();
    EXPECT_EQ(Next(), (RunNotification{RN_CANCELED, 9}));
    EXPECT_EQ(Colony.Curr_Epoch, 10);

    Engine.Run();
    EXPECT_EQ(Next(), (RunNotification{RN_FINISHED, 60}));
    EXPECT_EQ(Colony.Curr_Epoch, 60);
    EXPECT_EQ(Charts.FindChart(0)->GetPointCount(), 60u);
}

TEST_F(RunEngineTest, TriggerAtEpochWithoutContinueStopsAndShowsTheSnapshot) {
    Apply(400);
    // The fields are the trigger's flag, its epoch, whether the run goes on after it fires, and
    // whether it is to be renewed.
    Engine.ApplyTriggerChoice({TRIG_AT_EPOCH, 250, false, true});
    EXPECT_EQ(Engine.GetTrigFlags(), TRIG_AT_EPOCH);
    EXPECT_EQ(Engine.GetTrigEpoch(), 250);
    EXPECT_FALSE(Engine.GetRenewTrigger()); // not a renewable trigger
    Engine.Run();
    EXPECT_EQ(Until(RN_STOPPED),
              (std::vector<RunNotification>{{RN_REFRESH, 99}, {RN_REFRESH, 199}, {RN_STOPPED, 249}}));
    EXPECT_EQ(Colony.Curr_Epoch, 250);
    EXPECT_EQ(View.Status, CRunEngine::StatusStopped);
    EXPECT_TRUE(View.StopChecked);
    EXPECT_EQ(View.StopCaption, CRunEngine::CaptionResume);
    EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_SNAPSHOT, 250}}));
    // Firing has used the trigger up, so the resume below runs to the end without a second
    // snapshot.
    EXPECT_EQ(Engine.GetTrigFlags(), TRIG_NONE);
    EXPECT_EQ(Engine.GetTrigEpoch(), -1);
    EXPECT_EQ(Engine.GetPending(), 0);
    Engine.OnStopBox(false);
    EXPECT_EQ(Until(RN_FINISHED).back(), (RunNotification{RN_FINISHED, 400}));
    EXPECT_EQ(View.Actions.size(), 1u);
}

TEST_F(RunEngineTest, RenewedBestTriggerWithContinueKeepsFiring) {
    struct Case {
        const char* name;
        bool renew;
        std::vector<Act> snapshots;
        int32_t flagsAfter;
    };
    const Case cases[] = {
        {"renewed", true, {{PA_SNAPSHOT, 1}, {PA_SNAPSHOT, 5}, {PA_SNAPSHOT, 9}, {PA_SNAPSHOT, 30}}, TRIG_BEST_TO_DATE},
        {"once", false, {{PA_SNAPSHOT, 1}}, TRIG_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine.SetRunState(RS_IDLE);
        View.Actions.clear();
        // These epochs are made to report a new best. Epoch 1 is not listed, yet it gives a
        // snapshot, since the first tour is the best to date by itself. Fifty epochs are too few
        // for a periodic refresh, so the pauses seen here come from the trigger.
        Alg.Forced = {{5, TR_BEST_TO_DATE}, {9, TR_BEST_TO_DATE}, {30, TR_BEST_TO_DATE}};
        Apply(50);
        Engine.ApplyTriggerChoice({TRIG_BEST_TO_DATE, -1, true, c.renew});
        EXPECT_EQ(Engine.GetRenewTrigger(), c.renew);
        Engine.Run();
        const std::vector<RunNotification> seen = Until(RN_FINISHED);
        // One pause for each snapshot, and then the finish: 4 + 1 with renewal, 1 + 1 without.
        EXPECT_EQ(seen.size(), c.snapshots.size() + 1);
        EXPECT_EQ(View.Actions, c.snapshots);
        EXPECT_EQ(Engine.GetTrigFlags(), c.flagsAfter);
        EXPECT_EQ(Colony.Curr_Epoch, 50);
    }
}

TEST_F(RunEngineTest, StepThatFiresAContinuingTriggerRunsOn) {
    Apply(120);
    Engine.Step();
    EXPECT_EQ(Next().Code, RN_STEP_DONE);
    Engine.ApplyTriggerChoice({TRIG_AT_EPOCH, 2, true, false});
    Engine.Step();
    // The trigger's choice to continue outweighs the step: the pause arrives as RN_REFRESH instead
    // of RN_STEP_DONE, and the engine goes over to running.
    EXPECT_EQ(Next(), (RunNotification{RN_REFRESH, 1}));
    EXPECT_EQ(Engine.GetRunState(), RS_RUNNING);
    EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_SNAPSHOT, 2}}));
    EXPECT_EQ(Until(RN_FINISHED), (std::vector<RunNotification>{{RN_REFRESH, 99}, {RN_FINISHED, 120}}));
}

TEST_F(RunEngineTest, TriggerInTheLastEpochWaitsForTheEnd) {
    Apply(40);
    Engine.ApplyTriggerChoice({TRIG_AT_EPOCH, 40, false, false});
    Engine.Run();
    // A trigger in the last epoch gets no pause of its own; its snapshot is taken while the finish
    // is handled, and the trigger is cleared as usual.
    EXPECT_EQ(Next(), (RunNotification{RN_FINISHED, 40}));
    EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_SNAPSHOT, 40}}));
    EXPECT_EQ(Engine.GetTrigEpoch(), -1);
}

TEST_F(RunEngineTest, ViewEdgesImmediatelyOutsideARun) {
    Apply(10);
    Engine.ApplyTriggerChoice({TRIG_NOW, -1, false, false}); // no epoch yet: nothing changes
    EXPECT_EQ(Engine.GetTrigFlags(), TRIG_NONE);
    EXPECT_TRUE(View.Actions.empty());
    Engine.Run();
    EXPECT_EQ(Next().Code, RN_FINISHED);
    // Armed and renewed beforehand to show that TRIG_NOW, besides taking its snapshot, clears
    // whatever trigger was set.
    Engine.SetTriggers(TRIG_BEST_TO_DATE, -1, true, true);
    Engine.ApplyTriggerChoice({TRIG_NOW, -1, false, true}); // epochs run, no worker: at once
    EXPECT_EQ(Engine.GetTrigFlags(), TRIG_NONE);
    EXPECT_FALSE(Engine.GetRenewTrigger());
    EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_SNAPSHOT, 10}}));
}

TEST_F(RunEngineTest, DeferredCommandRunsAtTheEndOfTheCurrentEpoch) {
    Apply(200);
    // The return value tells the caller which way it went: false when the action was performed at
    // once, true when it was left for the end of the epoch.
    EXPECT_FALSE(Engine.DeferOrRun(PA_SAVE_CONFIG)); // ready: at once
    EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_SAVE_CONFIG, 0}}));
    View.Actions.clear();

    Alg.Gate.Arm(42);
    Engine.Run();
    ASSERT_TRUE(Alg.Gate.WaitReached());
    EXPECT_TRUE(Engine.DeferOrRun(PA_SAVE_ANTS));
    EXPECT_TRUE(Engine.DeferOrRun(PA_SAVE_GRAPH)); // the last one wins
    EXPECT_EQ(Engine.GetPending(), PA_SAVE_GRAPH);
    Alg.Gate.Release();
    EXPECT_EQ(Next(), (RunNotification{RN_REFRESH, 41}));
    EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_SAVE_GRAPH, 42}}));
    EXPECT_EQ(Engine.GetPending(), 0);
    EXPECT_EQ(Engine.GetRunState(), RS_RUNNING);
    // ...and the run goes on by itself.
    EXPECT_EQ(Until(RN_FINISHED), (std::vector<RunNotification>{{RN_REFRESH, 99}, {RN_FINISHED, 200}}));
}

TEST_F(RunEngineTest, CommandDeferredInATriggerEpochRunsBeforeTheSnapshot) {
    Apply(100);
    Engine.ApplyTriggerChoice({TRIG_AT_EPOCH, 20, true, false});
    Alg.Gate.Arm(20);
    Engine.Run();
    ASSERT_TRUE(Alg.Gate.WaitReached());
    // The save and the snapshot both fall due in epoch 20 and share one pause, the save first. No
    // refresh follows, because epoch 100 is the last and reports the finish instead.
    Engine.DeferOrRun(PA_SAVE_CHARTS);
    Alg.Gate.Release();
    EXPECT_EQ(Next(), (RunNotification{RN_REFRESH, 19}));
    EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_SAVE_CHARTS, 20}, {PA_SNAPSHOT, 20}}));
    EXPECT_EQ(Next(), (RunNotification{RN_FINISHED, 100}));
}

TEST_F(RunEngineTest, RefreshLeftFromAStepGivesOneExtraPause) {
    Apply(150);
    Alg.Gate.Arm(1);
    Engine.Step();
    ASSERT_TRUE(Alg.Gate.WaitReached());
    EXPECT_TRUE(Engine.DeferOrRun(PA_PRINT_REPORT));
    Alg.Gate.Release();
    EXPECT_EQ(Next(), (RunNotification{RN_STEP_DONE, 0})); // stop wins over the refresh request
    EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_PRINT_REPORT, 1}}));
    // The refresh request is still set: resuming pauses once more, even with the run event set,
    // and the handler's work and the next epochs never overlap.
    Engine.OnStopBox(false);
    // Epoch 2 is the first one after the resume, so the left-over request shows up as index 1. The
    // chart must still hold one point per epoch despite the extra pause.
    EXPECT_EQ(Until(RN_FINISHED),
              (std::vector<RunNotification>{{RN_REFRESH, 1}, {RN_REFRESH, 99}, {RN_FINISHED, 150}}));
    EXPECT_EQ(Charts.FindChart(0)->GetPointCount(), 150u);
}

TEST_F(RunEngineTest, ResetWithActionResetSkipsTheUpdateAndRestartsBestAfterReset) {
    // With these settings a reset comes after each fifth epoch, so at 5, 10, 15 and 20, with the
    // indexes 4, 9, 14 and 19. Epoch 20 is also the last one and reports both its reset and the
    // finish.
    Settings().RstAllowed = true;
    Settings().RstTrsh = 0; // tours without edges always converge
    Settings().RstCntTrsh = 5;
    Settings().RstAction = RST_RESET;
    Apply(20, 0x41);
    Engine.Run();
    const std::vector<RunNotification> seen = Until(RN_FINISHED);
    EXPECT_EQ(seen, (std::vector<RunNotification>{
                        {RN_RESET, 4}, {RN_RESET, 9}, {RN_RESET, 14}, {RN_RESET, 19}, {RN_FINISHED, 20}}));
    EXPECT_NE(std::find(View.StatusLog.begin(), View.StatusLog.end(), CRunEngine::StatusReset), View.StatusLog.end());
    EXPECT_EQ(Colony.NumOfResets, 4);
    EXPECT_EQ(Colony.LastReset, 20);
    for (const int32_t e : {5, 10, 15, 20}) {
        EXPECT_EQ(std::count(Alg.PherUpdates.begin(), Alg.PherUpdates.end(), e), 0) << e;
        // No epoch starts after the reset in epoch 20, so the list has no entry 20 to look at.
        if (e < 20) {
            EXPECT_EQ(Alg.BestAfterResetAtStart[static_cast<size_t>(e)], kNoTourLength) << e; // epoch e + 1
        }
    }
    // 20 epochs less the 4 that ended in a reset. The chart checked next still gets a point for
    // each of the 20.
    EXPECT_EQ(Alg.PherUpdates.size(), 16u);
    EXPECT_EQ(Charts.FindChart(Charts.GetChartIdx("BestAfterReset"))->GetPointCount(), 20u);
}

TEST_F(RunEngineTest, ResetActionsEndOrOnlyCount) {
    Settings().RstAllowed = true;
    Settings().RstTrsh = 0;
    Settings().RstCntTrsh = 5;
    Settings().RstAction = RST_END_RUN;
    Apply(100);
    Engine.Run();
    EXPECT_EQ(Next(), (RunNotification{RN_RESET_END, 4}));
    EXPECT_EQ(Engine.GetExitCode(), kRunExitResetEnd);
    EXPECT_EQ(Engine.GetRunState(), RS_READY);
    EXPECT_EQ(View.Status, CRunEngine::StatusResetEnd);
    EXPECT_EQ(Colony.NumOfResets, 1);
    EXPECT_EQ(Colony.LastReset, 5);
    // Epochs 1 to 4 made their update; the reset in epoch 5 ended the run without one.
    EXPECT_EQ(Alg.PherUpdates.size(), 4u);

    Settings().RstAction = RST_NO_PHER_RST;
    Settings().MutAllowed = true;
    // Counted from the last reset, a mutation is due after 3 epochs, and the next one after 6
    // would come too late, since another reset falls after 5. Each stretch of five therefore has
    // one: 3, then 5 + 3 = 8, and so on up to 25 + 3 = 28.
    Settings().MutPeriod = 3;
    Apply(30);
    Engine.ApplyTriggerChoice({TRIG_AFTER_MUTATION, -1, true, true});
    Alg.PherUpdates.clear();
    Engine.Run();
    const std::vector<RunNotification> seen = Until(RN_FINISHED);
    EXPECT_EQ(Colony.NumOfResets, 6);
    EXPECT_EQ(Colony.LastReset, 30);
    EXPECT_EQ(Alg.PherUpdates.size(), 30u); // action 0 keeps the update
    // Mutation points three epochs after each reset (every fifth epoch).
    std::vector<int32_t> snapshots;
    for (const Act& a : View.Actions) {
        snapshots.push_back(a.Epoch);
    }
    EXPECT_EQ(snapshots, (std::vector<int32_t>{3, 8, 13, 18, 23, 28}));
}

TEST_F(RunEngineTest, ErrorInAnEpochEndsTheRunWithItsText) {
    Apply(50);
    Alg.ThrowAt = 7;
    Engine.Run();
    // Epoch 7 failed, so the index is 6, and the charts end with 6 points because the failing
    // epoch adds none.
    EXPECT_EQ(Next(), (RunNotification{RN_FAILED, 6}));
    EXPECT_FALSE(Engine.HasWorker());
    EXPECT_EQ(Engine.GetExitCode(), kRunExitFailed);
    EXPECT_EQ(Engine.GetRunState(), RS_IDLE);
    EXPECT_EQ(View.Messages, (std::vector<Msg>{{"Fake failure in epoch 7", Box::Error}}));
    EXPECT_EQ(Engine.GetErrorText(), "Fake failure in epoch 7");
    EXPECT_FALSE(View.ClockRunning);
    EXPECT_EQ(View.BestPoints.back(), 6u);

    // A failed run can be continued: the next Run goes on to epoch 50 and clears the old error
    // text.
    Alg.ThrowAt = -1;
    Engine.Run();
    EXPECT_EQ(Next(), (RunNotification{RN_FINISHED, 50}));
    EXPECT_EQ(Engine.GetErrorText(), "");

    // A failure in the very first epoch: one box, though the charts have nothing to take.
    Apply(50);
    View.Messages.clear();
    Alg.ThrowAt = 1;
    Engine.Run();
    EXPECT_EQ(Next(), (RunNotification{RN_FAILED, 0}));
    EXPECT_EQ(View.Messages, (std::vector<Msg>{{"Fake failure in epoch 1", Box::Error}}));
}

TEST_F(RunEngineTest, ErrorInAStatisticEndsTheRun) {
    Apply(50, 0x03);
    // The ant is removed after the tours of epoch 3, so the algorithm itself succeeds and the
    // error arises later, in the statistics that need this ant.
    Alg.AfterTravel = [](CColony& colony, int32_t e) {
        if (e == 3) {
            colony.Ants.erase(Ant_WorstToDate);
        }
    };
    Engine.Run();
    EXPECT_EQ(Next(), (RunNotification{RN_FAILED, 2}));
    ASSERT_EQ(View.Messages.size(), 1u);
    EXPECT_EQ(View.Messages[0].Kind, Box::Error);
    EXPECT_NE(View.Messages[0].Text.find("Missing ant"), std::string::npos);
}

TEST_F(RunEngineTest, ChartsThatCannotBeRefreshedEndTheRun) {
    Apply(50);
    Engine.Step();
    EXPECT_EQ(Next().Code, RN_STEP_DONE);
    // The next epoch itself succeeds; it is the handling of its RN_STEP_DONE that finds the chart
    // missing and cancels the run. Hence two notifications with the same index 1, and a single
    // error box without the message that a cancel by the user shows.
    Charts.RemoveChart(Charts.GetChartIdx("BestToDate"), false);
    Engine.Step();
    EXPECT_EQ(Next(), (RunNotification{RN_STEP_DONE, 1}));
    EXPECT_EQ(Next(), (RunNotification{RN_CANCELED, 1}));
    EXPECT_FALSE(Engine.HasWorker());
    EXPECT_EQ(Engine.GetRunState(), RS_IDLE);
    ASSERT_EQ(View.Messages.size(), 1u);
    EXPECT_EQ(View.Messages[0], (Msg{"Missing chart 'BestToDate'", Box::Error}));
}

TEST_F(RunEngineTest, ClosingTheWindowCancelsAndJoinsTheWorker) {
    struct Case {
        const char* name;
        bool pause;
    };
    for (const Case c : {Case{"running", false}, Case{"stopped", true}}) {
        SCOPED_TRACE(c.name);
        // The queue and the view are declared outside the engine's block, so they outlive the
        // engine and the worker that posts to the queue.
        CRunNotifyQueue queue;
        RecordingView view;
        view.Colony = &Colony;
        view.Charts = &Charts;
        Apply(1000000);
        {
            CRunEngine engine(Colony, Stats, Charts, view, queue);
            engine.SetAlgorithm(&Alg);
            engine.Run();
            if (c.pause) {
                engine.OnStopBox(true);
                const auto n = queue.Pop(std::chrono::seconds(20));
                ASSERT_TRUE(n.has_value());
                engine.OnRunNotify(n->Code, n->Index);
            }
            // Shutdown has to bring back a worker that is busy with an epoch as well as one that
            // waits in a pause. The waiting one must be released before the join, or the join
            // would never return.
            engine.Shutdown();
            EXPECT_FALSE(engine.HasWorker());
            // What the worker posted on its way out is ignored.
            while (const auto n = queue.TryPop()) {
                engine.OnRunNotify(n->Code, n->Index);
            }
            EXPECT_TRUE(view.Messages.empty());
        } // the destructor finds nothing left to join
        EXPECT_LT(Colony.Curr_Epoch, 1000000);
    }
}

TEST_F(RunEngineTest, DestroyingAPausedEngineJoinsItsWorker) {
    CRunNotifyQueue queue;
    RecordingView view;
    view.Colony = &Colony;
    view.Charts = &Charts;
    Apply(500);
    {
        CRunEngine engine(Colony, Stats, Charts, view, queue);
        engine.SetAlgorithm(&Alg);
        engine.Step();
        // The notification is taken but never handed over, so it is left to the destructor to
        // release the worker. Once the thread has been joined Curr_Epoch can be read without a
        // lock, and 1 shows that no further epoch ran on the way out.
        ASSERT_TRUE(queue.Pop(std::chrono::seconds(20)).has_value()); // not handled: the worker waits
    }
    EXPECT_EQ(Colony.Curr_Epoch, 1);
}

// A refused start must leave no worker behind and the run state as it was.
TEST_F(RunEngineTest, RunRefusesWithoutAColonyOrAlgorithm) {
    EXPECT_THROW(Engine.Run(), std::invalid_argument); // no Apply yet
    Apply(10);
    Engine.SetAlgorithm(nullptr);
    EXPECT_THROW(Engine.Step(), std::invalid_argument);
    EXPECT_FALSE(Engine.HasWorker());
    EXPECT_EQ(Engine.GetRunState(), RS_READY);
}

// Now is the time in seconds that the clock goes by. The step counts 103 - 100 = 3; handling its
// pause stops the clock, so the wait until 150 is left out. From the resume at 150 to 222 there
// are 72 more, 75 in all, shown as 01:15.
TEST_F(RunEngineTest, ClockShowsRunTimeAndStandsStillWhilePaused) {
    Apply(100000);
    Now = 100;
    Engine.Step();
    Now = 103;
    Engine.OnClockTick();
    EXPECT_EQ(View.Clock, "00:03");
    EXPECT_EQ(Next().Code, RN_STEP_DONE);
    Now = 150;
    Engine.OnClockTick(); // paused: no change
    EXPECT_EQ(View.Clock, "00:03");
    Engine.OnStopBox(false);
    Now = 222;
    Engine.OnClockTick();
    EXPECT_EQ(View.Clock, "01:15");
    Engine.CancelRun();
    Until(RN_CANCELED);
    // Minutes are not turned into hours, so 60 * 60 + 5 seconds give 60:05, and a negative time is
    // shown as zero.
    EXPECT_EQ(CRunEngine::FormatClock(3605), "60:05");
    EXPECT_EQ(CRunEngine::FormatClock(-4), "00:00");
}

TEST_F(RunEngineTest, ViewGraphSnapshotPausesOnlyARunningWorker) {
    Apply(300);
    EXPECT_FALSE(Engine.RequestRefresh()); // ready
    Alg.Gate.Arm(5);
    Engine.Run();
    ASSERT_TRUE(Alg.Gate.WaitReached());
    EXPECT_TRUE(Engine.RequestRefresh());
    Alg.Gate.Release();
    // A refresh asked for by the view pauses the worker after epoch 5 but leaves no action to
    // perform. The three notifications that follow are the refreshes of epochs 100 and 200 and the
    // finish.
    EXPECT_EQ(Next(), (RunNotification{RN_REFRESH, 4}));
    EXPECT_TRUE(View.Actions.empty());
    EXPECT_EQ(Until(RN_FINISHED).size(), 3u);
}

TEST_F(RunEngineTest, StopRightAfterAResumeIsNeverLost) {
    // However soon Stop follows the release, the worker wakes and then stops.
    for (int round = 0; round < 100; ++round) {
        Apply(1000000);
        Engine.Step();
        ASSERT_EQ(Next().Code, RN_STEP_DONE);
        Engine.Step();
        ASSERT_EQ(Next().Code, RN_STEP_DONE);
        Engine.OnStopBox(false);
        // The delay before the Stop varies so that it meets the waking worker at different
        // moments. Each tenth round waits 0 microseconds, the others round * 37 modulo 2000: 37 in
        // round 1, 1663 in round 99.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(round % 10 == 0 ? 0 : round * 37 % 2000);
        // Notifications are handled during the delay too, since a refresh left in the queue would
        // keep the worker waiting and the Stop would not meet a running one.
        while (std::chrono::steady_clock::now() < until) {
            if (auto n = Queue.TryPop())
                Engine.OnRunNotify(n->Code, n->Index);
        }
        Engine.OnStopBox(true);
        std::vector<RunNotification> seen;
        // Refreshes posted before the Stop took effect may come first and are handed over on the
        // way. The bound of 1000 ends the loop if the worker keeps refreshing and never stops.
        for (int k = 0; k < 1000 && Engine.GetRunState() != RS_STOPPED; ++k) {
            const auto n = Queue.Pop(std::chrono::seconds(20));
            ASSERT_TRUE(n.has_value()) << "round " << round << ": the worker never stopped";
            Engine.OnRunNotify(n->Code, n->Index);
            seen.push_back(*n);
        }
        ASSERT_EQ(Engine.GetRunState(), RS_STOPPED) << round;
        Engine.CancelRun();
        Until(RN_CANCELED);
    }
}

TEST_F(RunEngineTest, StopAtAnyKindOfPauseHoldsTheWorker) {
    // A Stop given while a pause waits to be handled, or by the pause's own work, holds the worker
    // from the next epoch on: the release that ends the pause must not end the Stop's pause too.
    // A Step then shows that the worker did not run on.
    enum class Pause { Refresh, ContinuingTrigger, StoppingTrigger, DeferredSave };
    struct Case {
        const char* name;
        Pause pause;
        bool stopFromItsWork;
    };
    const Case cases[] = {
        {"refresh", Pause::Refresh, false},
        {"continuing trigger", Pause::ContinuingTrigger, false},
        {"continuing trigger, Stop from the snapshot", Pause::ContinuingTrigger, true},
        {"stopping trigger", Pause::StoppingTrigger, false},
        {"deferred save", Pause::DeferredSave, false},
        {"deferred save, Stop from the save", Pause::DeferredSave, true},
    };
    bool stopFromWork = false;
    // Gives the Stop from inside OnRunNotify, while the engine performs the pause's action. The
    // flag is cleared first, so one request leads to one Stop. If no action ran it would still be
    // set, which the check after OnRunNotify looks for.
    View.OnAction = [&](int32_t) {
        if (stopFromWork) {
            stopFromWork = false;
            Engine.OnStopBox(true);
        }
    };
    Apply(1000000);
    Engine.Step();
    ASSERT_EQ(Next().Code, RN_STEP_DONE);
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            const int32_t from = Engine.ColonyEpochs().Current; // the worker waits after a step
            int32_t pauseEpoch = from + 7;
            int32_t pauseCode = RN_REFRESH;
            switch (c.pause) {
            case Pause::Refresh:
                // The next multiple of the period above from. With a period of 100, from 1 gives
                // 100, and from 100 gives 200 because the refresh of epoch 100 is already over.
                pauseEpoch = (from / kRefreshPeriod + 1) * kRefreshPeriod;
                break;
            case Pause::ContinuingTrigger:
            case Pause::StoppingTrigger: {
                const bool continueRun = c.pause == Pause::ContinuingTrigger;
                Engine.ApplyTriggerChoice({TRIG_AT_EPOCH, pauseEpoch, continueRun, false});
                pauseCode = continueRun ? RN_REFRESH : RN_STOPPED;
                break;
            }
            case Pause::DeferredSave:
                // The worker waits inside that epoch: no refresh pause may come before it.
                ASSERT_EQ(from / kRefreshPeriod, (pauseEpoch - 1) / kRefreshPeriod);
                Alg.Gate.Arm(pauseEpoch);
                break;
            }
            Engine.OnStopBox(false);
            if (c.pause == Pause::DeferredSave) {
                ASSERT_TRUE(Alg.Gate.WaitReached());
                EXPECT_TRUE(Engine.DeferOrRun(PA_SAVE_GRAPH));
                Alg.Gate.Release();
            }
            std::optional<RunNotification> pause;
            // Refreshes that come earlier are handed over, but the expected pause is only taken
            // from the queue. That leaves room to give the Stop after the worker has paused and
            // before the pause is handled.
            while ((pause = Queue.Pop(std::chrono::seconds(20))) && pause->Index < pauseEpoch - 1) {
                ASSERT_EQ(pause->Code, RN_REFRESH);
                Engine.OnRunNotify(pause->Code, pause->Index);
            }
            ASSERT_TRUE(pause.has_value());
            ASSERT_EQ(*pause, (RunNotification{pauseCode, pauseEpoch - 1}));

            if (c.stopFromItsWork) {
                stopFromWork = true;
            } else {
                Engine.OnStopBox(true);
            }
            Engine.OnRunNotify(pause->Code, pause->Index);
            EXPECT_FALSE(stopFromWork);
            // A stopping trigger is a stop pause itself; any other pause stops after one more epoch.
            const int32_t stoppedAt = pauseCode == RN_STOPPED ? pauseEpoch : pauseEpoch + 1;
            if (pauseCode != RN_STOPPED) {
                ASSERT_EQ(Next(), (RunNotification{RN_STOPPED, stoppedAt - 1}));
            }
            EXPECT_EQ(Engine.GetRunState(), RS_STOPPED);
            EXPECT_EQ(View.Status, CRunEngine::StatusStopped);
            EXPECT_TRUE(View.StopChecked);
            EXPECT_EQ(View.StopCaption, CRunEngine::CaptionResume);

            // A worker that wrongly ran on gets the time to show it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Had the worker run on, this step would end in a later epoch. In the first case from
            // is 1, the pause comes at epoch 100 and the stop at 101, so the step runs epoch 102
            // and reports index 101; the next case starts from there.
            Engine.Step();
            ASSERT_EQ(Next(), (RunNotification{RN_STEP_DONE, stoppedAt}));
            EXPECT_EQ(Engine.ColonyEpochs().Current, stoppedAt + 1);
        }
    }
    Engine.CancelRun();
    Until(RN_CANCELED);
}

TEST_F(RunEngineTest, ResumeBeforeTheStopIsShownKeepsTheRunGoing) {
    auto expectRunning = [this] {
        EXPECT_EQ(Engine.GetRunState(), RS_RUNNING);
        EXPECT_EQ(View.Status, CRunEngine::StatusRunning);
        EXPECT_FALSE(View.StopChecked);
        EXPECT_EQ(View.StopCaption, CRunEngine::CaptionStop);
    };
    Apply(1000000);
    // Stop and Resume inside one epoch: the worker never pauses.
    Alg.Gate.Arm(30);
    Engine.Run();
    ASSERT_TRUE(Alg.Gate.WaitReached());
    Engine.OnStopBox(true);
    Engine.OnStopBox(false);
    Alg.Gate.Release();
    // Popped without being handled, so the worker still waits after epoch 100 while the gate for
    // 130 is armed. Armed after the release, the gate might come too late.
    const std::optional<RunNotification> refresh = Queue.Pop(std::chrono::seconds(20));
    ASSERT_TRUE(refresh.has_value());
    EXPECT_EQ(*refresh, (RunNotification{RN_REFRESH, 99}));
    Alg.Gate.Arm(130); // the worker waits at epoch 100
    Engine.OnRunNotify(refresh->Code, refresh->Index);
    expectRunning();

    // Resume after the worker stopped, before its notice is handled: the notice must not stop
    // the window again.
    ASSERT_TRUE(Alg.Gate.WaitReached());
    Engine.OnStopBox(true);
    Alg.Gate.Release();
    const std::optional<RunNotification> stopped = Queue.Pop(std::chrono::seconds(20));
    ASSERT_TRUE(stopped.has_value());
    ASSERT_EQ(*stopped, (RunNotification{RN_STOPPED, 129}));
    // The worker has already stopped, but the window has not been told. The later Resume must win:
    // handling the old notice leaves the engine running, and the next thing to arrive is the
    // refresh of epoch 200.
    Engine.OnStopBox(false);
    Engine.OnRunNotify(stopped->Code, stopped->Index);
    expectRunning();
    EXPECT_EQ(Next(), (RunNotification{RN_REFRESH, 199}));
    Engine.CancelRun();
    Until(RN_CANCELED);
}

TEST_F(RunEngineTest, CommandDeferredWhileATriggerPausesKeepsTheSnapshot) {
    // The worker has ended a trigger epoch and waits for its pause to be handled; a command given
    // now must not take the snapshot's place.
    struct Case {
        const char* name;
        bool continueRun;
        int32_t pauseCode;
    };
    for (const Case& c : {Case{"continuing", true, RN_REFRESH}, Case{"stopping", false, RN_STOPPED}}) {
        SCOPED_TRACE(c.name);
        Engine.SetRunState(RS_IDLE);
        View.Actions.clear();
        Apply(1000000); // long enough that only Cancel Run ends it
        Engine.ApplyTriggerChoice({TRIG_AT_EPOCH, 20, c.continueRun, false});
        Engine.Run();
        const std::optional<RunNotification> pause = Queue.Pop(std::chrono::seconds(20));
        ASSERT_TRUE(pause.has_value());
        ASSERT_EQ(*pause, (RunNotification{c.pauseCode, 19}));
        // Pending actions are kept as bits. A later command replaces an earlier command, but the
        // snapshot of the fired trigger has a bit of its own, so it stays beside the save and is
        // performed after it.
        EXPECT_TRUE(Engine.DeferOrRun(PA_SAVE_GRAPH));
        EXPECT_EQ(Engine.GetPending(), PA_SAVE_GRAPH | PA_SNAPSHOT);
        Engine.OnRunNotify(pause->Code, pause->Index);
        EXPECT_EQ(View.Actions, (std::vector<Act>{{PA_SAVE_GRAPH, 20}, {PA_SNAPSHOT, 20}}));
        EXPECT_EQ(Engine.GetPending(), 0);
        Engine.CancelRun();
        Until(RN_CANCELED);
    }
}

TEST_F(RunEngineTest, AnotherAlgorithmIsRefusedWhileAWorkerExists) {
    FakeAlg other;
    Apply(100);
    Engine.Step();
    ASSERT_EQ(Next().Code, RN_STEP_DONE);
    ASSERT_TRUE(Engine.HasWorker());
    // A worker that only waits between two steps still holds on to its algorithm, so another one,
    // or none, is refused until the worker has ended. The epochs recorded below show that both
    // steps ran on the first algorithm.
    EXPECT_THROW(Engine.SetAlgorithm(&other), std::invalid_argument);
    EXPECT_THROW(Engine.SetAlgorithm(nullptr), std::invalid_argument);
    EXPECT_EQ(Engine.GetAlgorithm(), &Alg);
    Engine.SetAlgorithm(&Alg); // the same one, as Step and Run set it
    Engine.Step();
    ASSERT_EQ(Next().Code, RN_STEP_DONE);
    EXPECT_TRUE(other.Travelled.empty());
    EXPECT_EQ(Alg.Travelled, (std::vector<int32_t>{1, 2}));
    Engine.CancelRun();
    Until(RN_CANCELED);
    Engine.SetAlgorithm(&other); // no worker: free to change
    EXPECT_EQ(Engine.GetAlgorithm(), &other);
}

TEST_F(RunEngineTest, EpochCountsAreReadUnderTheColonyLock) {
    // Read from this thread while the worker writes them: ThreadSanitizer sees any unlocked read.
    Apply(3000);
    Engine.Run();
    int32_t last = 0;
    for (;;) {
        const CRunEngine::EpochCounts counts = Engine.ColonyEpochs();
        EXPECT_GE(counts.Current, last);
        EXPECT_EQ(counts.Initial, 0);
        last = counts.Current;
        // Handled inside the loop because each refresh pause holds the worker until then; with
        // reads alone the run would not get past epoch 100.
        if (const auto n = Queue.TryPop()) {
            Engine.OnRunNotify(n->Code, n->Index);
            if (n->Code == RN_FINISHED) {
                break;
            }
        }
    }
    EXPECT_EQ(Engine.ColonyEpochs().Current, 3000);
}
