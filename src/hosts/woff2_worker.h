// The window's background WOFF2 service: each job runs the encoder on a
// thread of its own, one encoder at a time (the encoder quiets the process's
// standard error while it runs), while the program goes on answering.
#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/machine.h"

struct Woff2Result {
  bool encoded = false;
  std::string woff2;
};

struct Woff2Worker {
  std::function<bool(const std::string& ttf, std::string& woff2)> encode;
  std::shared_ptr<std::mutex> encoding = std::make_shared<std::mutex>();
  std::map<int, std::future<Woff2Result>> jobs;
  int lastJob = 0;
};

int StartWoff2Job(Woff2Worker& w, std::string ttf);
bool TakeWoff2Job(Woff2Worker& w, int job, bool wait, bool& encoded, std::string& woff2);
// Fills the machine's background WOFF2 hooks with the worker's jobs.
void ServeWoff2InBackground(Host& host, Woff2Worker& w);
