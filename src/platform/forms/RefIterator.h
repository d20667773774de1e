#pragma once

#include <memory>
#include <vector>


namespace forms {

// Iterates a collection of owned objects as references.
template <class T>
class RefIterator {
public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit RefIterator(Base it) : it_(it) {}
    T& operator*() const { return **it_; }
    T* operator->() const { return it_->get(); }
    RefIterator& operator++() { ++it_; return *this; }
    bool operator==(const RefIterator& o) const { return it_ == o.it_; }

private:
    Base it_;
};

}  // namespace forms
