/*
 * Keeps a tree of nodes and turns mouse-like actions and keys into selection changes and events.
 * all_ owns the nodes in order of adding, while roots_, children_, parent_ and selected_ are plain
 * pointers into it, so Insert, RemoveNode and Clear must keep both sides in step. The NodeList
 * calls resolve a key or position and hand over to the tree. Operator actions go through
 * ClickNode, CheckNode, ExpandNode and MoveTo, which raise events; the setters beneath them change
 * state and raise none of the node events themselves.
 */
#include <algorithm>
#include <functional>

#include "forms/Controls.h"
#include "forms/ListControls.h"
#include "forms/detail/Util.h"

namespace forms {

namespace {
[[noreturn]] void OutOfBounds() { vb::Raise(err::IndexOutOfBounds); }
[[noreturn]] void NotFound() { vb::Raise(err::ElementNotFound); }

// Lists the node first and then its descendants, depth first.
void Subtree(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (Node* c : n->Children()) Subtree(c, out);
}
}  // namespace

// ---- Node ----

int Node::Index() const {
    // Found by a linear search, so the number is not fixed: once node 2 of 3 is removed, the
    // former node 3 reports 2.
    auto& all = owner_->all_;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == this) return static_cast<int>(i) + 1;
    return 0;
}

void Node::SetText(std::string v) { text_ = std::move(v); owner_->Changed(); }

Node* Node::Next() const {
    // A top-level node has no parent, so its siblings are the tree's roots_.
    const auto& sibs = parent_ ? parent_->children_ : owner_->roots_;
    auto it = std::find(sibs.begin(), sibs.end(), this);
    return (it != sibs.end() && it + 1 != sibs.end()) ? *(it + 1) : nullptr;
}

Node* Node::Previous() const {
    const auto& sibs = parent_ ? parent_->children_ : owner_->roots_;
    auto it = std::find(sibs.begin(), sibs.end(), this);
    return (it != sibs.end() && it != sibs.begin()) ? *(it - 1) : nullptr;
}

Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Node*>(n);
}

std::string Node::FullPath() const {
    // Recursion stops at the top node: C under B under A gives A\B\C. A backslash inside a text is
    // not escaped.
    return parent_ ? parent_->FullPath() + "\\" + text_ : text_;
}

void Node::SetExpanded(bool v) { if (expanded_ != v) { expanded_ = v; owner_->Changed(); } }
void Node::SetChecked(bool v) { if (checked_ != v) { checked_ = v; owner_->Changed(); } }
bool Node::Selected() const { return owner_->selected_ == this; }

void Node::SetSelected(bool v) {
    // Clearing acts only when this node holds the selection, so it cannot deselect another node.
    if (v) owner_->SetSelectedItem(this);
    else if (Selected()) owner_->SetSelectedItem(nullptr);
}

void Node::SetImage(std::string v) { image_ = std::move(v); owner_->Changed(); }
void Node::EnsureVisible() {
    // Opens the ancestors but not the node itself. Writing expanded_ directly leaves a single
    // Changed() for the whole path.
    for (Node* p = parent_; p; p = p->parent_) p->expanded_ = true;
    owner_->Changed();
}

// ---- Nodes ----

Node& TreeView::NodeList::Add(std::string key, std::string text, std::string image) {
    return owner_->Insert(nullptr, tvwLast, std::move(key), std::move(text), std::move(image));
}

Node& TreeView::NodeList::Add(std::string_view relativeKey, int relationship, std::string key, std::string text,
                              std::string image) {
    // An empty relative key means no relative, which places the node at the top level; an absent
    // key raises through Item.
    Node* relative = relativeKey.empty() ? nullptr : &Item(relativeKey);
    return owner_->Insert(relative, relationship, std::move(key), std::move(text), std::move(image));
}

Node& TreeView::NodeList::Add(Node& relative, int relationship, std::string key, std::string text,
                              std::string image) {
    return owner_->Insert(&relative, relationship, std::move(key), std::move(text), std::move(image));
}

Node& TreeView::NodeList::Item(int index) const {
    // Positions are 1-based: 1 reads all_[0], while 0 and Count() + 1 raise.
    if (index < 1 || index > Count()) OutOfBounds();
    return *owner_->all_[index - 1];
}

Node& TreeView::NodeList::Item(std::string_view key) const {
    // Nodes without a key store an empty one, so an empty search key must match none of them. The
    // comparison is case-sensitive.
    for (auto& n : owner_->all_)
        if (!key.empty() && n->key_ == key) return *n;
    NotFound();
}

bool TreeView::NodeList::Exists(std::string_view key) const {
    // Reporting an empty key as absent lets Insert accept several nodes without a key.
    if (key.empty()) return false;
    for (auto& n : owner_->all_)
        if (n->key_ == key) return true;
    return false;
}

void TreeView::NodeList::Remove(std::string_view key) { owner_->RemoveNode(&Item(key)); }
void TreeView::NodeList::Remove(int index) { owner_->RemoveNode(&Item(index)); }

void TreeView::NodeList::Clear() {
    // The plain pointers are dropped before all_ destroys the nodes they refer to.
    owner_->selected_ = nullptr;
    owner_->roots_.clear();
    owner_->all_.clear();
    owner_->Changed();
}

// ---- TreeView ----

TreeView::TreeView(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "TreeView", kVisual | kFont | kTabbable) {
    SetWidth(3000);
    SetHeight(2000);
}

TreeView::~TreeView() = default;

Node& TreeView::Insert(Node* relative, int relationship, std::string key, std::string text, std::string image) {
    // Both key checks come before anything is linked, so a refused key leaves the tree as it was.
    detail::CheckKey(key);
    if (nodes_.Exists(key)) vb::Raise(err::KeyNotUnique);
    // Node's constructor is private and open to TreeView as a friend, which std::make_unique could
    // not call.
    auto node = std::unique_ptr<Node>(new Node(*this));
    Node* n = node.get();
    n->key_ = std::move(key);
    n->text_ = std::move(text);
    n->image_ = std::move(image);

    Node* parent = nullptr;
    // The default place is the end of the top level; the branches below only change parent, list
    // or position.
    std::vector<Node*>* sibs = &roots_;
    size_t at = roots_.size();
    if (relative) {
        if (relationship == tvwChild) {
            parent = relative;
            sibs = &relative->children_;
            at = sibs->size();
        } else {
            // The other relationships place the new node among the relative's siblings. With A, B,
            // C and relative B, pos is 1: tvwNext inserts at 2, before C, and tvwPrevious at 1,
            // before B.
            parent = relative->parent_;
            sibs = parent ? &parent->children_ : &roots_;
            size_t pos = static_cast<size_t>(std::find(sibs->begin(), sibs->end(), relative) - sibs->begin());
            switch (relationship) {
            case tvwFirst: at = 0; break;
            case tvwLast: at = sibs->size(); break;
            case tvwNext: at = pos + 1; break;
            case tvwPrevious: at = pos; break;
            default: vb::Raise(err::InvalidPropertyValue);
            }
        }
    } else if (relationship == tvwFirst) {
        at = 0;
    }
    n->parent_ = parent;
    // The sibling list holds the display order, while all_ below takes the node at its end
    // whatever its place; Index and NodeList follow all_.
    sibs->insert(sibs->begin() + static_cast<long>(at), n);
    all_.push_back(std::move(node));
    Changed();
    return *n;
}

void TreeView::RemoveNode(Node* node) {
    // The subtree is collected while its links are still intact, because all_ is flat and each
    // descendant has to be erased from it too.
    std::vector<Node*> gone;
    Subtree(node, gone);
    // Only the top of the removed branch needs unlinking, as the lists holding its descendants
    // disappear with their parents.
    auto& sibs = node->parent_ ? node->parent_->children_ : roots_;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), node), sibs.end());
    // A selection anywhere in the branch is cleared before the nodes are destroyed, or selected_
    // would dangle.
    if (selected_ && std::find(gone.begin(), gone.end(), selected_) != gone.end()) selected_ = nullptr;
    // Destroys the nodes, so pointers and references to them end here. The rest keep their
    // relative order.
    all_.erase(std::remove_if(all_.begin(), all_.end(),
                              [&](auto& p) { return std::find(gone.begin(), gone.end(), p.get()) != gone.end(); }),
               all_.end());
    Changed();
}

void TreeView::SetCheckboxes(bool v) { checkboxes_ = v; Changed(); }
void TreeView::SetLineStyle(int v) { lineStyle_ = v; Changed(); }
void TreeView::SetStyle(int v) { style_ = v; Changed(); }
void TreeView::SetHideSelection(bool v) { hideSelection_ = v; Changed(); }
void TreeView::SetLabelEdit(int v) { labelEdit_ = v; }
void TreeView::SetIndentation(double v) { indentation_ = v; Changed(); }
void TreeView::SetImageList(ImageList* list) { images_ = list; Changed(); }

void TreeView::SetSelectedItem(Node* node) {
    // Null is allowed and clears the selection; a node of another tree is refused.
    if (node && &node->Owner() != this) vb::Raise(err::InvalidPropertyValue);
    if (selected_ == node) return;
    selected_ = node;
    Changed();
}

void TreeView::ClickNode(Node& node) {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    // Focus comes before the selection because FocusArrived may select the first shown node; the
    // clicked node then replaces it. If focus is refused, nothing is selected or raised.
    if (!TakeFocus()) return;
    SetSelectedItem(&node);
    // Raised even when the node was already selected, unlike in MoveTo. The node is not used after
    // the handler returns.
    if (OnNodeClick) OnNodeClick(node);
    RaiseClick();
}

void TreeView::CheckNode(Node& node, bool checked) {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    node.SetChecked(checked);
    if (OnNodeCheck) OnNodeCheck(node);
}

void TreeView::ExpandNode(Node& node, bool expanded) {
    // No change means no event. Otherwise the new state is stored first, so the handler already
    // sees it.
    if (node.Expanded() == expanded) return;
    node.SetExpanded(expanded);
    if (expanded && OnExpand) OnExpand(node);
    if (!expanded && OnCollapse) OnCollapse(node);
}

std::vector<Node*> TreeView::ShownNodes() const {
    std::vector<Node*> out;
    // A std::function, because the lambda has to call itself. With A open over B and D, and B
    // closed over C, the result is A, B, D.
    std::function<void(const std::vector<Node*>&)> walk = [&](const std::vector<Node*>& siblings) {
        for (Node* n : siblings) {
            out.push_back(n);
            if (n->Expanded()) walk(n->Children());
        }
    };
    walk(roots_);
    return out;
}

void TreeView::MoveTo(Node* node) {
    // Callers may pass a null parent or child: Left on a closed top node ends here without an
    // event.
    if (!node || node == selected_) return;
    SetSelectedItem(node);
    if (OnNodeClick) OnNodeClick(*node);
}

void TreeView::FocusArrived() {
    // An existing selection is kept, even one inside a closed branch.
    if (selected_) return;
    const std::vector<Node*> shown = ShownNodes();
    if (!shown.empty()) SetSelectedItem(shown.front());
}

void TreeView::DefaultKeyDown(int keyCode, int) {
    if (keyCode == vbKeySpace) {
        if (checkboxes_ && selected_) CheckNode(*selected_, !selected_->Checked());
        return;
    }
    if (keyCode != vbKeyUp && keyCode != vbKeyDown && keyCode != vbKeyHome && keyCode != vbKeyEnd &&
        keyCode != vbKeyLeft && keyCode != vbKeyRight)
        return;
    const std::vector<Node*> shown = ShownNodes();
    if (shown.empty()) return;
    auto at = std::find(shown.begin(), shown.end(), selected_);
    // Reached when nothing is selected or a closed branch hides the selected node; any of the six
    // keys then goes to the first shown node. Past this point selected_ is not null, which the
    // switch relies on.
    if (at == shown.end()) {
        MoveTo(shown.front());
        return;
    }
    switch (keyCode) {
    case vbKeyUp: if (at != shown.begin()) MoveTo(*(at - 1)); break;
    case vbKeyDown: if (at + 1 != shown.end()) MoveTo(*(at + 1)); break;
    case vbKeyHome: MoveTo(shown.front()); break;
    case vbKeyEnd: MoveTo(shown.back()); break;
    case vbKeyRight:
        // A leaf ignores Right. On a closed node with children the first press opens it and the
        // second moves to the first child.
        if (selected_->Children().empty()) break;
        if (!selected_->Expanded()) ExpandNode(*selected_, true);
        else MoveTo(selected_->Child());
        break;
    case vbKeyLeft:
        // A leaf may still carry the expanded flag, so children are checked too; Left on it goes
        // straight to the parent.
        if (selected_->Expanded() && !selected_->Children().empty()) ExpandNode(*selected_, false);
        else MoveTo(selected_->Parent());
        break;
    default: break;
    }
}

bool TreeView::GetProp(const std::string& k, vb::Variant& out) const {
    // Names are compared in lower case; one not handled here falls through to Control.
    if (k == "checkboxes") { out = checkboxes_; return true; }
    if (k == "linestyle") { out = static_cast<int32_t>(lineStyle_); return true; }
    if (k == "style") { out = static_cast<int32_t>(style_); return true; }
    if (k == "hideselection") { out = hideSelection_; return true; }
    if (k == "labeledit") { out = static_cast<int32_t>(labelEdit_); return true; }
    if (k == "indentation") { out = indentation_; return true; }
    return Control::GetProp(k, out);
}

bool TreeView::SetProp(const std::string& k, const vb::Variant& v) {
    // Goes through the setters so that their Changed() calls also happen for values set by name.
    if (k == "checkboxes") SetCheckboxes(v.toBool());
    else if (k == "linestyle") SetLineStyle(detail::ToInt(v));
    else if (k == "style") SetStyle(detail::ToInt(v));
    else if (k == "hideselection") SetHideSelection(v.toBool());
    else if (k == "labeledit") SetLabelEdit(detail::ToInt(v));
    else if (k == "indentation") SetIndentation(v.toDouble());
    else return Control::SetProp(k, v);
    return true;
}

}  // namespace forms
