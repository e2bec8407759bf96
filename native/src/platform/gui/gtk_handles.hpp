#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace vd {

// Owns one reference to a GObject.
template <class T>
class GObjectPtr {
  public:
    GObjectPtr() = default;
    // Takes over a reference the caller owns (a "transfer full" return value).
    static GObjectPtr adopt(T* object) {
        GObjectPtr p;
        p.object_ = object;
        return p;
    }
    // Adds a reference of its own.
    static GObjectPtr share(T* object) {
        if (object != nullptr)
            g_object_ref(object);
        return adopt(object);
    }
    GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
        if (object_ != nullptr)
            g_object_ref(object_);
    }
    GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GObjectPtr() {
        if (object_ != nullptr)
            g_object_unref(object_);
    }
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    T* object_ = nullptr;
};

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
// A string the GLib allocator handed out.
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

// One signal handler connected to an object; disconnected when this goes out of scope unless
// the object has gone first (a weak pointer tells).
class SignalConnection {
  public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, gulong id) : instance_(instance), id_(id) {
        g_object_add_weak_pointer(G_OBJECT(instance_), &instance_);
    }
    SignalConnection(SignalConnection&& other) noexcept { *this = std::move(other); }
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            if (other.instance_ != nullptr) {
                g_object_remove_weak_pointer(G_OBJECT(other.instance_), &other.instance_);
                instance_ = std::exchange(other.instance_, nullptr);
                id_ = std::exchange(other.id_, 0);
                g_object_add_weak_pointer(G_OBJECT(instance_), &instance_);
            }
        }
        return *this;
    }
    ~SignalConnection() { disconnect(); }
    void disconnect() {
        if (instance_ != nullptr) {
            g_object_remove_weak_pointer(G_OBJECT(instance_), &instance_);
            if (id_ != 0)
                g_signal_handler_disconnect(instance_, id_);
            instance_ = nullptr;
            id_ = 0;
        }
    }

  private:
    gpointer instance_ = nullptr;
    gulong id_ = 0;
};

// g_signal_connect with an owning connection.
#define VD_CONNECT(instance, signal, callback, data) \
    ::vd::SignalConnection((instance),               \
                           g_signal_connect((instance), (signal), G_CALLBACK(callback), (data)))

}  // namespace vd
