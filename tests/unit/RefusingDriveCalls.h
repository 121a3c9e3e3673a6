// The fake drive's answer to calls defined apart from RefusingDrive.cpp (see
// RefusingDriveCalls.cpp): each returns once the drive answers the call.
#pragma once

void AnswerDataCall(int fd);
// `path` when the call names one, else `dirFd` (-1: none) is what is looked at.
void AnswerStatusCall(int dirFd, const char* path);
