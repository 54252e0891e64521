// Page scripts of the Quiddex folder and data views, copied into each view's companion folder.
// Standard JavaScript only: the folder tree expands and collapses by row level.

var qdxPageFolder = "";

// The depth a row carries in its "level" attribute (rows without one count as level 0).
function qdxRowLevel(row) {
    var value = parseInt(row.getAttribute("level"), 10);
    return isNaN(value) ? 0 : value;
}

function qdxIsFolderRow(row) {
    var id = row.getAttribute("id");
    return id === "HFld" || id === "OFld";
}

// On load: remembers the companion folder and indents every tree row by its level.
function fnGetTags(pageFolder, mode) {
    qdxPageFolder = pageFolder;
    var rows = document.querySelectorAll("tr[level]");
    for (var i = 0; i < rows.length; ++i) {
        var level = Math.max(qdxRowLevel(rows[i]), 0);
        var cell = rows[i].cells[0];
        if (cell)
            cell.style.paddingLeft = (level * 20) + "px";
    }
}

function qdxSetImages(cell, expanded) {
    var images = cell.getElementsByTagName("img");
    if (images.length >= 2) {
        images[0].src = qdxPageFolder + (expanded ? "/col.gif" : "/exp.gif");
        images[1].src = qdxPageFolder + (expanded ? "/OF.gif" : "/CF.gif");
    }
}

// A click on a folder cell: collapses its subtree, or shows it again with every sub-folder that
// is itself collapsed still collapsed.
function ExCl(cell) {
    var row = cell.parentNode;
    var level = qdxRowLevel(row);
    var collapsing = cell.getAttribute("expanded") !== "false";
    cell.setAttribute("expanded", collapsing ? "false" : "true");
    qdxSetImages(cell, !collapsing);
    var hiddenBelow = null;
    for (var next = row.nextElementSibling; next; next = next.nextElementSibling) {
        var nextLevel = qdxRowLevel(next);
        if (nextLevel <= level)
            break;
        if (collapsing || (hiddenBelow !== null && nextLevel > hiddenBelow)) {
            next.style.display = "none";
            continue;
        }
        hiddenBelow = null;
        next.style.display = "";
        var nextCell = next.cells[0];
        if (qdxIsFolderRow(next) && nextCell && nextCell.getAttribute("expanded") === "false")
            hiddenBelow = nextLevel;
    }
}

function printWindow() {
    window.print();
}
