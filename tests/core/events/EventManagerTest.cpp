// The event bus: the registry's dispatch rules and the BaseEvent component on top of it.
#include "core/events/EventManager.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/events/BaseEvent.h"
#include "core/events/GameEvent.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace cw::eventtest {

using engine::LogLevel;

// A plain listener that writes its name into a shared journal and can act during a dispatch.
class Journal : public IEventListener {
 public:
  // The journal is held by reference and shared, so that the order of calls across several
  // listeners can be read from one list. It must outlive them.
  Journal(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
  // The registry outlives the test: leave no entry behind for a later test to trip over.
  ~Journal() override {
    // Goes through every name in the registry, since the listener does not remember where it was
    // added, and removing it where it is not registered does nothing. Removing inside this loop
    // relies on RemoveListener leaving the name in the dictionary even when its list becomes
    // empty.
    for (const auto& [evt, list] : EventManager::ListennerDictionary()) EventManager::RemoveListener(this, evt);
  }
  bool HandleEvent(const IEvent& evt) override {
    // The name is written before onHandle runs, so the call is on record even if the handler goes
    // on to remove or destroy other listeners.
    journal.push_back(name);
    seen.push_back(evt.GetEventName());
    if (onHandle) onHandle(evt);
    return true;
  }
  std::string name;
  std::vector<std::string>& journal;
  std::vector<std::string> seen;
  std::function<void(const IEvent&)> onHandle;
};

// A BaseEvent component with its protected registration opened for the tests.
class Probe : public BaseEvent {
 public:
  using BaseEvent::AddEventListener;
  using BaseEvent::RemoveEventListener;
  using BaseEvent::TriggerEvent;
};

// A plain listener that leaves its registrations behind when it is deleted.
class Forgetful : public IEventListener {
 public:
  explicit Forgetful(std::vector<std::string>& journal) : journal(journal) {}
  bool HandleEvent(const IEvent&) override {
    // The same word that the other kinds of victim write, so one check on the journal serves them
    // all.
    journal.push_back("victim");
    return true;
  }
  std::vector<std::string>& journal;
};

class EventManagerTest : public ::testing::Test {
 protected:
  // Registry lists live for the whole process: every test uses names of its own.
  std::string Name(const std::string& suffix) const {
    // Puts the running test's name in front, for example
    // "NamesAreComparedExactly_event_update_Coin", so equal suffixes in two tests do not meet.
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + suffix;
  }
  // The component belongs to the game object made for it. A test that wants it gone early destroys
  // that object and does not delete the pointer.
  Probe* NewProbe(const std::string& name) { return engine::GameObject::Create(name)->AddComponent<Probe>(); }

  // The member shares its name with the engine namespace. That works because a name in front of ::
  // is looked up only among namespaces, types and templates, so engine::GameObject still finds the
  // namespace.
  test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
  std::vector<std::string> journal;
};

TEST_F(EventManagerTest, RaisingANameNobodyRegisteredReturnsFalse) {
  EXPECT_FALSE(EventManager::TriggerEvent(GameEvent(Name("never"), {})));
  EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(EventManagerTest, EmptyListenerOrNameIsRefused) {
  Journal a("a", journal);
  EXPECT_FALSE(EventManager::AddListener(nullptr, Name("x")));
  EXPECT_FALSE(EventManager::AddListener(&a, ""));
  // A raise on a known name returns true even with no listeners left, so false shows that the
  // refused calls did not create an entry for the name.
  EXPECT_FALSE(EventManager::TriggerEvent(GameEvent(Name("x"), {})));
  EventManager::RemoveListener(nullptr, Name("x"));  // harmless
  EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(EventManagerTest, RaiseCallsEveryListenerInRegistrationOrderBeforeReturning) {
  const std::string evt = Name("e");
  Journal a("a", journal), b("b", journal), c("c", journal);
  // Holds a copy of the payload, because the event is a temporary that is gone once the raise has
  // returned.
  std::any payloadSeen;
  b.onHandle = [&](const IEvent& e) { payloadSeen = e.GetEventInfo(); };
  // Registered as c, a, b, which is neither the order of construction nor that of the names, so
  // only registration order can give the expected journal.
  ASSERT_TRUE(EventManager::AddListener(&c, evt));
  ASSERT_TRUE(EventManager::AddListener(&a, evt));
  ASSERT_TRUE(EventManager::AddListener(&b, evt));

  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, 42)));
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "a", "b"}));
  ASSERT_TRUE(payloadSeen.has_value());
  EXPECT_EQ(std::any_cast<int>(payloadSeen), 42);
}

// A different letter case or a trailing space makes another name, one that nobody has registered,
// and so the raise returns false.
TEST_F(EventManagerTest, NamesAreComparedExactly) {
  Journal a("a", journal);
  ASSERT_TRUE(EventManager::AddListener(&a, Name("event_update_Coin")));
  EXPECT_FALSE(EventManager::TriggerEvent(GameEvent(Name("event_update_coin"), {})));
  EXPECT_FALSE(EventManager::TriggerEvent(GameEvent(Name("event_update_Coin "), {})));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(Name("event_update_Coin"), {})));
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventManagerTest, SecondRegistrationWarnsAndAddsNoEntry) {
  const std::string evt = Name("twice");
  Probe* probe = NewProbe("probe");
  ASSERT_TRUE(EventManager::AddListener(probe, evt));
  EXPECT_FALSE(EventManager::AddListener(probe, evt));
  // The text carries the listener's actual type with its namespaces, although it was passed in as
  // a listener of a more general type.
  EXPECT_TRUE(engine.log().Has(LogLevel::Warning,
                               "Event Manager: Listener: cw::eventtest::Probe is already in list for event: " + evt));
  EXPECT_EQ(EventManager::ListennerDictionary().at(evt)->size(), 1u);
  EventManager::RemoveListener(probe, evt);
}

// The return value tells whether the name is known, not whether a handler ran. Removing the last
// listener leaves an empty list behind, so this gives true where a name never registered gives
// false.
TEST_F(EventManagerTest, RaiseWithEveryListenerRemovedReturnsTrueAndCallsNothing) {
  const std::string evt = Name("emptied");
  Journal a("a", journal), b("b", journal);
  EventManager::AddListener(&a, evt);
  EventManager::AddListener(&b, evt);
  EventManager::RemoveListener(&a, evt);
  EventManager::RemoveListener(&b, evt);
  EventManager::RemoveListener(&b, evt);  // not registered any more: nothing happens

  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, {})));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(EventManagerTest, ListenerRemovedDuringDispatchLetsTheRestRunAndMissesTheNextRaise) {
  const std::string evt = Name("remove");
  Probe* first = NewProbe("first");
  Probe* quitter = NewProbe("quitter");
  Probe* last = NewProbe("last");
  first->AddEventListener(evt, [&](const std::any&) { journal.push_back("first"); });
  quitter->AddEventListener(evt, [&](const std::any&) {
    journal.push_back("quitter");
    // The component takes itself off while its own handler is running. The dispatch must neither
    // break off nor skip the listener that comes next.
    quitter->RemoveEventListener();
  });
  last->AddEventListener(evt, [&](const std::any&) { journal.push_back("last"); });

  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, {})));
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "quitter", "last"}));
  journal.clear();
  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, {})));
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "last"}));
}

// A raise works from the listeners registered when it began. Here a takes b off before b's turn,
// and b is still called once. Code that removes a listener must therefore expect one more call
// from a raise already under way.
TEST_F(EventManagerTest, ListenerRemovedByAnEarlierHandlerStillGetsThatDispatch) {
  const std::string evt = Name("removeOther");
  Journal a("a", journal), b("b", journal);
  a.onHandle = [&](const IEvent&) { EventManager::RemoveListener(&b, evt); };
  EventManager::AddListener(&a, evt);
  EventManager::AddListener(&b, evt);

  EventManager::TriggerEvent(GameEvent(evt, {}));
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  journal.clear();
  EventManager::TriggerEvent(GameEvent(evt, {}));
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(EventManagerTest, ListenerAddedDuringDispatchIsCalledFromTheNextRaiseOn) {
  const std::string evt = Name("add");
  Journal a("a", journal), late("late", journal);
  // This runs on each raise, so the second one tries to add late again. That attempt is refused,
  // and late is still called once.
  a.onHandle = [&](const IEvent&) { EventManager::AddListener(&late, evt); };
  EventManager::AddListener(&a, evt);

  EventManager::TriggerEvent(GameEvent(evt, {}));
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
  journal.clear();
  EventManager::TriggerEvent(GameEvent(evt, {}));  // a tries to add late again: warned, not doubled
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "late"}));
}

// std::any_cast needs the exact type: an int 1 is not a bool, and an empty payload holds nothing,
// so both raises throw. The strict handler is registered first, so the throw comes before the turn
// of the second listener, and the journal stays empty.
TEST_F(EventManagerTest, HandlerExceptionPropagatesAndSkipsTheRestOfThatRaiseOnly) {
  const std::string evt = Name("boxed");
  Probe* strict = NewProbe("strict");
  Journal after("after", journal);
  bool unboxed = false;
  strict->AddEventListener(evt, [&](const std::any& data) { unboxed = std::any_cast<bool>(data); });
  EventManager::AddListener(&after, evt);

  EXPECT_THROW(EventManager::TriggerEvent(GameEvent(evt, 1)), std::bad_any_cast);
  EXPECT_THROW(EventManager::TriggerEvent(GameEvent(evt, {})), std::bad_any_cast);
  EXPECT_TRUE(journal.empty());

  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, true)));  // the bus is unharmed
  EXPECT_TRUE(unboxed);
  EXPECT_EQ(journal, (std::vector<std::string>{"after"}));
}

TEST_F(EventManagerTest, BaseEventKeepsTheFirstHandlerForAName) {
  const std::string evt = Name("first");
  Probe* probe = NewProbe("probe");
  probe->AddEventListener(evt, [&](const std::any&) { journal.push_back("first"); });
  probe->AddEventListener(evt, [&](const std::any&) { journal.push_back("second"); });

  // The component is quieter than the registry, where a second AddListener for the same pair logs
  // a warning. The first handler stays in place and runs once for each raise.
  EXPECT_TRUE(engine.log().Lines().empty());  // ignored silently
  EventManager::TriggerEvent(GameEvent(evt, {}));
  EventManager::TriggerEvent(GameEvent(evt, {}));
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "first"}));
}

TEST_F(EventManagerTest, BaseEventRaiseReachesOtherComponentsWithItsPayload) {
  const std::string evt = Name("raise");
  Probe* sender = NewProbe("sender");
  Probe* receiver = NewProbe("receiver");
  std::string got;
  receiver->AddEventListener(evt, [&](const std::any& data) { got = std::any_cast<std::string>(data); });
  // The payload is made a std::string on purpose. A bare literal would be stored as const char*,
  // and the receiver's any_cast to std::string would throw.
  sender->TriggerEvent(evt, std::string("hello"));
  EXPECT_EQ(got, "hello");
}

TEST_F(EventManagerTest, DisabledComponentStillHearsAndDestroyedOneNoLonger) {
  const std::string evt = Name("life");
  Probe* disabled = NewProbe("disabled");
  Probe* doomed = NewProbe("doomed");
  disabled->AddEventListener(evt, [&](const std::any&) { journal.push_back("disabled"); });
  doomed->AddEventListener(evt, [&](const std::any&) { journal.push_back("doomed"); });
  // Both the component and its object are switched off, to show that neither switch takes the
  // handler off the bus.
  disabled->set_enabled(false);
  disabled->gameObject().SetActive(false);
  engine::GameObject::Destroy(&doomed->gameObject());
  engine.Step();  // destruction happens at the end of the frame

  EventManager::TriggerEvent(GameEvent(evt, {}));
  EXPECT_EQ(journal, (std::vector<std::string>{"disabled"}));
}

// The ways a listener can go at once. Each makes one registered for evt that writes "victim",
// and returns what destroys it.
struct VictimKind {
  const char* name;
  // Calling make registers the victim at that moment, so the caller decides its place in the list.
  // The function it returns destroys the victim later, in the middle of a raise.
  std::function<std::function<void()>(const std::string& evt, std::vector<std::string>& journal)> make;
};

// Unlike a listener that was only removed, which still gets the current dispatch, a destroyed one
// must be skipped, because calling it would use an object that no longer exists.
TEST_F(EventManagerTest, AListenerDestroyedByAnEarlierHandlerOfTheSameRaiseIsNotCalled) {
  const auto component = [](bool active) {
    // Keeps active by value, since the returned function is called after the outer lambda has
    // finished.
    return [active](const std::string& evt, std::vector<std::string>& journal) -> std::function<void()> {
      engine::GameObject* go = engine::GameObject::Create("victim");
      go->SetActive(active);  // an inactive one never woke, so it goes without its OnDestroy
      go->AddComponent<Probe>()->AddEventListener(evt, [&journal](const std::any&) { journal.push_back("victim"); });
      // The object goes during this call and not at the end of the frame, so it is already gone
      // when the dispatch reaches its entry.
      return [go] { engine::Engine::Current().DestroyImmediate(go); };
    };
  };
  const VictimKind kinds[] = {
      {"component_DestroyImmediate", component(true)},
      {"unwoken_component_DestroyImmediate", component(false)},
      {"plain_listener_deleted", [](const std::string& evt, std::vector<std::string>& journal) -> std::function<void()> {
         auto* victim = new Journal("victim", journal);
         EventManager::AddListener(victim, evt);
         return [victim] { delete victim; };
       }},
      {"plain_listener_deleted_without_deregistering",
       [](const std::string& evt, std::vector<std::string>& journal) -> std::function<void()> {
         auto* victim = new Forgetful(journal);
         EventManager::AddListener(victim, evt);
         return [victim] { delete victim; };
       }},
  };
  for (const VictimKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string evt = Name(kind.name);
    journal.clear();
    Journal first("first", journal), last("last", journal);
    // The victim is registered between first and last. That way first can destroy it before its
    // turn, and last shows that the dispatch carried on past the gap.
    EventManager::AddListener(&first, evt);
    std::function<void()> destroy = kind.make(evt, journal);
    EventManager::AddListener(&last, evt);
    first.onHandle = [&](const IEvent&) {
      // The exchange empties destroy before the call, so the second raise finds nothing to run and
      // the victim is not destroyed twice.
      if (destroy) std::exchange(destroy, nullptr)();
    };

    EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, {})));
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(EventManager::ListennerDictionary().at(evt)->size(), 2u);  // its entry is dropped
    journal.clear();
    EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, {})));
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "last"}));
  }
  EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(EventManagerTest, AListenerMadeWhereADestroyedOneLivedIsANewListener) {
  // A dead entry must neither be called nor count as the new listener's earlier registration,
  // even when the new one happens to get the same address.
  const std::string evt = Name("reuse");
  auto* old = new Forgetful(journal);
  ASSERT_TRUE(EventManager::AddListener(old, evt));
  delete old;
  auto* fresh = new Forgetful(journal);
  EXPECT_TRUE(EventManager::AddListener(fresh, evt));
  EXPECT_TRUE(EventManager::TriggerEvent(GameEvent(evt, {})));
  // Exactly one call: the fresh listener's. A second "victim" would mean that the dead entry had
  // been used as well.
  EXPECT_EQ(journal, (std::vector<std::string>{"victim"}));
  EventManager::RemoveListener(fresh, evt);
  delete fresh;
  EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(EventManagerTest, ResetForgetsEveryNameAndListener) {
  const std::string evt = Name("reset");
  Journal a("a", journal);
  ASSERT_TRUE(EventManager::AddListener(&a, evt));
  EventManager::Reset();
  EXPECT_TRUE(EventManager::ListennerDictionary().empty());
  EXPECT_FALSE(EventManager::TriggerEvent(GameEvent(evt, {})));  // as if nobody ever registered
  EXPECT_TRUE(journal.empty());
  // Reset dropped the earlier entry, so this one is the first again. The destructor of a removes
  // it when the test ends.
  EXPECT_TRUE(EventManager::AddListener(&a, evt));  // no warning: a fresh registry
  EXPECT_TRUE(engine.log().Lines().empty());
}

}  // namespace cw::eventtest
