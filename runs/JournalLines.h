// The fields of the run journal's lines, as bytes, tab-separated (RunJournal puts the time in
// front). A file line is "<action>\t<reason>\t<path>", with "\t<where it went>" for a kept
// version; names go through JournalName. The dry run lists the same file lines, so that a dry
// run's list and the journal of the run it stands for compare line by line.
#pragma once

#include "engine/Engine.h"
#include "runs/RunTrigger.h"

#include <string>

std::string FileEventFields(const engine::FileEvent& event);
// "failed\t<path>\t<the failure in words, as the console says it>".
std::string ErrorFields(const engine::EngineError& error);
// "task\t<source>\t<backup folder>\t<summary>"; empty for a task that left no summary.
std::string TaskEndFields(const engine::RunJob& job, const engine::TaskResult& result);
std::string RunStartFields(RunTrigger trigger);
std::string RunEndFields(RunTrigger trigger, const engine::RunReport& report);
