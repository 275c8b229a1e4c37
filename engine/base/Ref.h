#pragma once
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tk {

// Intrusive reference count. Objects start at zero; the first RefPtr adopts them.
class Ref {
public:
    Ref() { created_.fetch_add(1, std::memory_order_relaxed); }
    // Objects made and destroyed so far in the process (nodes, actions, textures...): a frame that changed
    // neither is steady, which the allocation benchmark tells apart.
    static uint64_t createdCount() { return created_.load(std::memory_order_relaxed); }
    static uint64_t destroyedCount() { return destroyed_.load(std::memory_order_relaxed); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() { destroyed_.fetch_add(1, std::memory_order_relaxed); }

    void retain() const { ++refCount_; }
    void release() const {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    int getReferenceCount() const { return refCount_; }

private:
    mutable int refCount_ = 0;
    static inline std::atomic<uint64_t> created_{0}, destroyed_{0};
};

// Owning handle. Converts to a raw pointer only from an lvalue, so a temporary from create()
// cannot be turned into a dangling raw pointer by accident.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    template <class U> RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const& { return p_; }
    operator T*() const&& = delete;
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing; the caller now holds the reference.
    T* detach() { return std::exchange(p_, nullptr); }

    // Comparisons with raw pointers and nullptr go through the lvalue conversion to T*.
    template <class U> bool operator==(const RefPtr<U>& o) const { return p_ == o.get(); }

private:
    T* p_ = nullptr;
};

// Two-phase creation: construct, then init(args...); null when init fails.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args) {
    RefPtr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

} // namespace tk
