#pragma once
// Positions of list-box and combo-box items are 0-based; list-view items,
// columns and tree nodes are 1-based, as their collections number them.
// Collections raise 35600 for a position out of range, 35601 for a key that
// is absent, 35602 for a key already used and 35603 for a key that reads as
// a number.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"
#include "forms/RefIterator.h"

namespace forms {

class ImageList;

class TreeView;

class Node {
public:
    // Position in the Nodes collection (order of adding), from 1.
    int Index() const;
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    Node* Parent() const { return parent_; }
    const std::vector<Node*>& Children() const { return children_; }
    Node* Child() const { return children_.empty() ? nullptr : children_.front(); }
    Node* Next() const;
    Node* Previous() const;
    Node* Root() const;
    // Texts from the top node down, joined by the tree's path separator "\".
    std::string FullPath() const;
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Selected() const;
    void SetSelected(bool v);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }
    const std::string& Image() const { return image_; }
    void SetImage(std::string v);
    void EnsureVisible();
    TreeView& Owner() const { return *owner_; }

private:
    friend class TreeView;
    Node(TreeView& owner) : owner_(&owner) {}
    TreeView* owner_;
    std::string key_;
    std::string text_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool expanded_ = false;
    bool checked_ = false;
    std::string tag_;
    std::string image_;
};

class TreeView : public Control {
public:
    TreeView(Form& form, std::string name, int index = -1);
    ~TreeView() override;
    bool CanFocus() const override { return true; }

    class NodeList {
    public:
        // A node at the top level, after the last one.
        Node& Add(std::string key, std::string text, std::string image = {});
        // A node placed relative to another (tvwChild, tvwLast, tvwFirst,
        // tvwNext, tvwPrevious), given by key or by reference.
        Node& Add(std::string_view relativeKey, int relationship, std::string key, std::string text,
                  std::string image = {});
        Node& Add(Node& relative, int relationship, std::string key, std::string text,
                  std::string image = {});
        int Count() const { return static_cast<int>(owner_->all_.size()); }
        Node& Item(int index) const;
        Node& Item(std::string_view key) const;
        bool Exists(std::string_view key) const;
        // Removes the node with everything below it.
        void Remove(std::string_view key);
        void Remove(int index);
        void Clear();
        auto begin() const { return RefIterator<Node>(owner_->all_.cbegin()); }
        auto end() const { return RefIterator<Node>(owner_->all_.cend()); }

    private:
        friend class TreeView;
        explicit NodeList(TreeView* owner) : owner_(owner) {}
        TreeView* owner_;
    };

    NodeList& Nodes() { return nodes_; }

    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool v);
    int LineStyle() const { return lineStyle_; }
    void SetLineStyle(int v);
    int Style() const { return style_; }
    void SetStyle(int v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    int LabelEdit() const { return labelEdit_; }
    void SetLabelEdit(int v);
    double Indentation() const { return indentation_; }
    void SetIndentation(double v);
    ImageList* ImageListControl() const { return images_; }
    void SetImageList(ImageList* list);

    Node* SelectedItem() const { return selected_; }
    // Selects from code: raises no event.
    void SetSelectedItem(Node* node);

    // The operator's actions: a click on a node selects it and raises
    // NodeClick; a click on its check box raises NodeCheck; expanding or
    // collapsing raises Expand / Collapse.
    void ClickNode(Node& node);
    void CheckNode(Node& node, bool checked);
    void ExpandNode(Node& node, bool expanded);

    // The keyboard: Up, Down, Home and End move the selection through the
    // shown nodes (the first key with nothing selected selects the first
    // node), Right expands or goes to the first child, Left collapses or goes
    // to the parent, each raising NodeClick; Space ticks or clears the
    // selected node's check box, raising NodeCheck as a click on it does.
    void DefaultKeyDown(int keyCode, int shift) override;

    std::function<void(Node&)> OnNodeClick;
    std::function<void(Node&)> OnNodeCheck;
    std::function<void(Node&)> OnExpand;
    std::function<void(Node&)> OnCollapse;

protected:
    // The first shown node becomes the selected one, as from code (no event).
    void FocusArrived() override;
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    friend class Node;
    Node& Insert(Node* relative, int relationship, std::string key, std::string text, std::string image);
    void RemoveNode(Node* node);
    // The nodes a closed branch does not hide, top to bottom.
    std::vector<Node*> ShownNodes() const;
    void MoveTo(Node* node);
    std::vector<std::unique_ptr<Node>> all_;  // in the order of adding
    std::vector<Node*> roots_;
    NodeList nodes_{this};
    bool checkboxes_ = false;
    int lineStyle_ = 0;
    int style_ = 7;
    bool hideSelection_ = true;
    int labelEdit_ = 0;
    double indentation_ = 566;
    ImageList* images_ = nullptr;
    Node* selected_ = nullptr;
};

}  // namespace forms
