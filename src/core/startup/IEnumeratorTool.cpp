#include "core/startup/IEnumeratorTool.h"

#include "platform/log/Log.h"
#include "platform/serialize/ComponentRegistry.h"
#include "util/Format.h"

namespace cw {

IEnumeratorTool::Shared& IEnumeratorTool::State() {
  static Shared shared;
  return shared;
}

int IEnumeratorTool::StartCoroutine(engine::Routine ie) {
  Shared& s = State();
  const int id = ++s.counter;
  s.startQueue.push(id);
  s.pending[id] = std::move(ie);
  return id;
}

void IEnumeratorTool::StopCoroutine(int id) { State().stopQueue.push(id); }

void IEnumeratorTool::StopAllCroutine() { State().stopAll = true; }

int IEnumeratorTool::HeldCount() {
  const Shared& s = State();
  return static_cast<int>(s.pending.size() + s.running.size());
}

void IEnumeratorTool::Update() {
  Shared& s = State();
  if (s.stopAll) {
    engine::Log::Info("停止所有携程");
    StopAllCoroutines();
    s.stopAll = false;  // the running table keeps its ids
  }
  while (!s.stopQueue.empty()) {
    const int id = s.stopQueue.front();
    s.stopQueue.pop();
    auto it = s.running.find(id);
    if (it != s.running.end()) {
      Component::StopCoroutine(it->second);
      s.running.erase(it);
    } else {
      engine::Log::Error(Format("此id协程不存在,无法停止:{0}", id));
    }
  }
  while (!s.startQueue.empty()) {
    const int id = s.startQueue.front();
    s.startQueue.pop();
    auto it = s.pending.find(id);
    if (it == s.pending.end()) continue;
    engine::Routine routine = std::move(it->second);
    s.pending.erase(it);
    s.running[id] = Component::StartCoroutine(std::move(routine));
  }
}

// The routines it started end with it (the engine drops a routine whose owner is gone); those
// still queued are dropped here, so a runner made later never starts work for owners long gone.
// The counter stays: ids are not reused within a run.
IEnumeratorTool::~IEnumeratorTool() {
  Shared& s = State();
  const int counter = s.counter;
  s = Shared{};
  s.counter = counter;
}

void IEnumeratorTool::Reset() { State() = Shared{}; }

void IEnumeratorTool::Register() { engine::ComponentRegistry::Register<IEnumeratorTool>("IEnumeratorTool"); }

}  // namespace cw
