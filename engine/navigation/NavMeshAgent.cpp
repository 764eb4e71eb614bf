#include "engine/navigation/NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/internal/NavMeshRegistry.h"
#include "engine/navigation/internal/PathQuery.h"

namespace Engine {

namespace {
// Closer than this to the path's end counts as there.
constexpr float ARRIVAL_EPSILON = 1e-3f;
// A transform moved further than this since the agent last wrote it was moved from outside.
constexpr float EXTERNAL_MOVE_SQR = 1e-8f;
// Moves from outside up to this far (metres, horizontally) slide the agent along the mesh;
// further ones warp it.
constexpr float NUDGE_DISTANCE = 1.0f;
// How far off a corner the corridor may leave the agent and still count it as reached.
constexpr float CORNER_REACHED = 0.05f;
// A step that covers less than this share of the way it was given is held up.
constexpr float STALL_SHARE = 0.01f;

std::vector<NavMeshAgent*>& Agents() {
    static std::vector<NavMeshAgent*> agents;
    return agents;
}
Subscription agentHook;

bool SetChecked(float& field, float value, const char* what) {
    if (!std::isfinite(value)) {
        Log::Error(Format("NavMeshAgent.{0}: {1} is not a finite number; the value is kept", what, value));
        return false;
    }
    field = std::max(0.0f, value);
    return true;
}

float FlatDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

// The corridor keeps the polygons between the agent and its target and holds the agent's
// position on them as it moves.
struct NavMeshAgent::Impl {
    dtPathCorridor corridor;
    std::shared_ptr<NavMeshData> data;

    Vector3 Position() const { return FromRecast(corridor.getPos()); }
    bool MoveTo(Vector3 target) {
        float p[3];
        ToRecast(target, p);
        return corridor.movePosition(p, data->query(), data->filter());
    }
};

NavMeshAgent::NavMeshAgent() : _impl(std::make_unique<Impl>()) { _impl->corridor.init(MAX_PATH_POLYGONS + 1); }

NavMeshAgent::~NavMeshAgent() { std::erase(Agents(), this); }

void NavMeshAgent::OnEnable() {
    Agents().push_back(this);
    if (!agentHook.IsActive())
        agentHook = World::Current().OnPhase(FramePhase::Update, [] { StepAll(Time::deltaTime()); });
    ClearPath();
    // Spawners enable an object where its template stood and then move it and enable it again
    // in the same frame; only an agent still off the mesh at its first step is worth a warning.
    _unplacedWarningDue = !Place(transform().position());
}

void NavMeshAgent::OnDisable() {
    std::erase(Agents(), this);
    if (Agents().empty()) agentHook.Reset();
    ClearPath();
    _onMesh = false;
    _impl->data.reset();
}

void NavMeshAgent::ClearPath() {
    _hasPath = false;
    _corners.clear();
    _lengthAfter.clear();
    _nextCorner = 0;
    _truncated = false;
    _pathStatus = NavMeshPathStatus::PathInvalid;
    _remaining = 0.0f;
    _velocity = Vector3::Zero();
    _currentSpeed = 0.0f;
    if (_onMesh && _impl->data) {
        float pos[3];
        ToRecast(_impl->Position(), pos);
        _impl->corridor.reset(_impl->corridor.getFirstPoly(), pos);
    }
}

bool NavMeshAgent::Place(Vector3 position) {
    NavMeshLocation location = NavMeshRegistry::FindNearest(position);
    if (!location) {
        _onMesh = false;
        _impl->data.reset();
        return false;
    }
    _impl->data = location.data;
    float pos[3];
    ToRecast(location.position, pos);
    _impl->corridor.reset(location.polygon, pos);
    _onMesh = true;
    transform().SetPosition(location.position);
    _lastWritten = location.position;
    return true;
}

bool NavMeshAgent::isOnNavMesh() const { return _onMesh && _impl->data && _impl->data->live; }

bool NavMeshAgent::Plan(Vector3 target) {
    NavMeshLocation start{_impl->data, _impl->corridor.getFirstPoly(), _impl->Position()};
    PolygonPath path;
    if (!FindPolygonPath(start, target, path)) return false;
    std::vector<Vector3> corners;
    StraightenPath(*_impl->data, start.position, path, corners);
    if (corners.empty()) return false;
    float end[3];
    ToRecast(path.end, end);
    _impl->corridor.setCorridor(end, path.polygons.data(), static_cast<int>(path.polygons.size()));
    _truncated = corners.size() >= MAX_PATH_CORNERS && FlatDistance(corners.back(), path.end) > CORNER_REACHED;
    _corners.assign(corners.begin() + 1, corners.end());
    if (_corners.empty()) _corners.push_back(path.end);
    _lengthAfter.assign(_corners.size(), 0.0f);
    for (size_t i = _corners.size() - 1; i-- > 0;)
        _lengthAfter[i] = _lengthAfter[i + 1] + Vector3::Distance(_corners[i], _corners[i + 1]);
    _nextCorner = 0;
    _hasPath = true;
    _pathStatus = path.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    UpdateRemaining();
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    _destination = target;
    if (!isOnNavMesh()) {
        ClearPath();
        return false;
    }
    bool moving = _hasPath && !_isStopped;
    float keepSpeed = _currentSpeed;
    ClearPath();
    if (!Plan(target)) return false;
    // A new destination changes the way, not the pace: a chase that re-plans every search
    // keeps running.
    if (moving) _currentSpeed = keepSpeed;
    return true;
}

void NavMeshAgent::ResetPath() { ClearPath(); }

void NavMeshAgent::UpdateRemaining() {
    if (!_hasPath || _nextCorner >= _corners.size()) {
        _remaining = 0.0f;
        return;
    }
    _remaining = Vector3::Distance(_impl->Position(), _corners[_nextCorner]) + _lengthAfter[_nextCorner];
}

std::vector<Vector3> NavMeshAgent::GetCorners() const {
    std::vector<Vector3> result;
    if (!_hasPath || !isOnNavMesh()) return result;
    result.push_back(_impl->Position());
    result.insert(result.end(), _corners.begin() + static_cast<std::ptrdiff_t>(_nextCorner), _corners.end());
    return result;
}

void NavMeshAgent::SetSpeed(float metresPerSecond) { SetChecked(_speed, metresPerSecond, "SetSpeed"); }
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    SetChecked(_angularSpeed, degreesPerSecond, "SetAngularSpeed");
}
void NavMeshAgent::SetAcceleration(float metresPerSecondSquared) {
    SetChecked(_acceleration, metresPerSecondSquared, "SetAcceleration");
}
void NavMeshAgent::SetStoppingDistance(float metres) { SetChecked(_stoppingDistance, metres, "SetStoppingDistance"); }

void NavMeshAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
    if (stopped) {
        _velocity = Vector3::Zero();
        _currentSpeed = 0.0f;
    }
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
    if (!std::isfinite(velocity.x + velocity.y + velocity.z)) {
        Log::Error("NavMeshAgent.SetVelocity: the velocity is not finite; it is kept");
        return;
    }
    _velocity = velocity;
    _currentSpeed = velocity.Magnitude();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    NavMeshLocation location = NavMeshRegistry::FindNearest(position);
    if (!location) return false;
    bool replan = _hasPath;
    ClearPath();
    Place(position);
    if (replan) Plan(_destination);
    return true;
}

void NavMeshAgent::Step(float deltaSeconds) {
    if (!isOnNavMesh()) {
        if (_unplacedWarningDue) {
            Vector3 p = transform().position();
            Log::Warning(
                Format("NavMeshAgent '{0}': no navigation mesh near {1:F2}, {2:F2}, {3:F2}; it stays put "
                       "until a mesh is built there or it is enabled again near one",
                       name(), p.x, p.y, p.z));
            _unplacedWarningDue = false;
        }
        return;
    }
    Vector3 current = transform().position();
    if ((current - _lastWritten).SqrMagnitude() > EXTERNAL_MOVE_SQR) {
        if (FlatDistance(current, _lastWritten) <= NUDGE_DISTANCE) {
            // A push (a collision, a body settling) slides the agent along the mesh and it goes
            // on along its path at its pace.
            _impl->MoveTo(current);
            _lastWritten = _impl->Position();
            transform().SetPosition(_lastWritten);
        } else if (!Warp(current)) {
            // Moved off every mesh: the agent leaves the mesh where it was put.
            ClearPath();
            _onMesh = false;
            _impl->data.reset();
            return;
        }
    }
    if (!_hasPath || _isStopped || deltaSeconds <= 0.0f) return;

    if (_nextCorner >= _corners.size() && _truncated) Plan(_destination);
    UpdateRemaining();
    const float stopAt = std::max(_stoppingDistance, ARRIVAL_EPSILON);
    if (_remaining <= stopAt) {
        _velocity = Vector3::Zero();
        _currentSpeed = 0.0f;
        return;
    }
    float wanted = _speed;
    if (autoBraking && _acceleration > 0.0f) {
        wanted = std::min(wanted, std::sqrt(2.0f * _acceleration * std::max(0.0f, _remaining - _stoppingDistance)));
    }
    _currentSpeed = Mathf::MoveTowards(_currentSpeed, wanted, _acceleration * deltaSeconds);
    // Just past the stopping point, so that the next reading of remainingDistance is within it.
    float travel =
        std::min(_currentSpeed * deltaSeconds, std::max(0.0f, _remaining - _stoppingDistance) + ARRIVAL_EPSILON);

    const Vector3 before = _impl->Position();
    const float asked = travel;
    while (travel > 0.0f && _nextCorner < _corners.size()) {
        Vector3 at = _impl->Position();
        Vector3 corner = _corners[_nextCorner];
        float d = Vector3::Distance(at, corner);
        if (d > travel) {
            _impl->MoveTo(at + (corner - at) * (travel / d));
            break;
        }
        // The corridor keeps the agent on the mesh; a corner it cannot quite reach (a seam
        // between tiles) is passed when the agent is next to it.
        if (!_impl->MoveTo(corner) || FlatDistance(_impl->Position(), corner) > CORNER_REACHED) break;
        travel -= d;
        ++_nextCorner;
    }
    const Vector3 after = _impl->Position();
    if (asked > 0.0f && Vector3::Distance(after, before) < STALL_SHARE * asked) {
        // Held short of a corner the corridor will not move it towards (met where room pieces
        // meet, a hair from the corner): a path from where it stands sets it going again, and a
        // corner still out of reach after that is passed, so an agent never stands for ever.
        if (++_stalls == 1) {
            Plan(_destination);
        } else if (_nextCorner < _corners.size()) {
            ++_nextCorner;
            _stalls = 0;
        }
    } else {
        _stalls = 0;
    }
    _velocity = (after - before) / deltaSeconds;
    transform().SetPosition(after);
    _lastWritten = after;

    Vector3 flat{_velocity.x, 0.0f, _velocity.z};
    if (updateRotation && flat.SqrMagnitude() > 1e-6f) {
        Quaternion facing = Quaternion::LookRotation(flat.Normalized());
        transform().SetRotation(
            Quaternion::RotateTowards(transform().rotation(), facing, _angularSpeed * deltaSeconds));
    }
    UpdateRemaining();
}

void NavMeshAgent::StepAll(float deltaSeconds) {
    // Refs: an agent can be destroyed (deferred) but not freed mid-frame; disabling removes it.
    std::vector<Ref<NavMeshAgent>> agents(Agents().begin(), Agents().end());
    for (auto& agent : agents) {
        if (NavMeshAgent* a = agent.Get(); a && a->isActiveAndEnabled()) a->Step(deltaSeconds);
    }
}

void ReplaceAgentsAfterMeshChange() {
    std::vector<Ref<NavMeshAgent>> agents(Agents().begin(), Agents().end());
    for (auto& ref : agents) {
        NavMeshAgent* agent = ref.Get();
        if (!agent || !agent->isActiveAndEnabled()) continue;
        bool replan = agent->_hasPath;
        agent->ClearPath();
        if (agent->Place(agent->transform().position()) && replan) agent->Plan(agent->_destination);
    }
}

}  // namespace Engine
