// Page scripts of the Quiddex folder and data views, copied into each view's companion folder.
// Standard JavaScript only: the folder tree expands and collapses by row level; in the data view
// values are edited for impose and the edited document is offered as a download. A page opened
// from a file can neither read its XML document nor write a file, so the page carries an inert
// base64 copy of the document ("qdxDocument") and the download is built from it.

var qdxPageFolder = "";
var qdxXmlFileName = "";
var qdxEditWindow = null;
var qdxEditCell = null;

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

// On load of a data view: remembers the companion folder and the document's name, and listens
// for the edit window and for the clicks of the rows. The page's style rules indent the rows by
// level, so a large tree costs nothing per row here.
function fnGetTagsExport(pageFolder, xmlFileName, relativeLinks, folderAddress) {
    qdxPageFolder = pageFolder;
    qdxXmlFileName = xmlFileName;
    window.addEventListener("message", qdxOnEditMessage);
    document.addEventListener("click", qdxOnRowClick);
    document.addEventListener("dblclick", qdxOnRowDoubleClick);
}

// Data rows carry no handlers of their own: these two serve every row. An element that still
// carries its own handler is left to it, so it never runs twice.
function qdxOnRowClick(event) {
    var target = event.target instanceof Element ? event.target : null;
    var row = target ? target.closest("tr[ft]") : null;
    if (!row)
        return;
    var link = target.closest("a[href='#']");
    if (link && row.contains(link) && !link.hasAttribute("onclick")) {
        event.preventDefault();
        qdxOpenLinkOf(link);
        return;
    }
    var cell = row.cells[0];
    if (cell && cell.contains(target) && qdxIsFolderRow(row) && !cell.hasAttribute("onclick"))
        ExCl(cell);
}

function qdxOnRowDoubleClick(event) {
    var cell = event.target instanceof Element ? event.target.closest("td[ed]") : null;
    var row = cell ? cell.closest("tr[ft]") : null;
    if (row && !cell.hasAttribute("ondblclick"))
        qdxShowEditOf(cell, cell.parentNode !== row); // the record layout nests its fields
}

function qdxSections() {
    return Array.prototype.slice.call(document.querySelectorAll("table[ins]"));
}

// A click on a section's header cell: folds or shows the level-1 rows below it up to the next
// header, so the inspected folder's summary and the results fold on their own and each icon
// tells its own part's state.
function ExCl_InF(cell) {
    var row = cell.closest("tr");
    if (!row || !cell.closest("table[ins]"))
        return;
    var collapsing = cell.getAttribute("expanded") !== "false";
    cell.setAttribute("expanded", collapsing ? "false" : "true");
    var images = cell.getElementsByTagName("img");
    if (images.length)
        images[0].src = qdxPageFolder + (collapsing ? "/exp.gif" : "/col.gif");
    for (var next = row.nextElementSibling; next && next.getAttribute("level") !== "0"; next = next.nextElementSibling)
        if (next.getAttribute("level") === "1")
            next.style.display = collapsing ? "none" : "";
}

// A level button: opens the folders of section n (from 0) down to level L, so their contents
// show and the folders one level deeper stand collapsed; the last button opens the whole tree.
function shLvl(L, n) {
    var level = parseInt(L, 10);
    var section = qdxSections()[n];
    if (!section || isNaN(level))
        return;
    var rows = section.querySelectorAll("tr[ft]");
    for (var i = 0; i < rows.length; ++i) {
        var rowLevel = qdxRowLevel(rows[i]);
        rows[i].style.display = rowLevel <= level + 1 ? "" : "none";
        var cell = rows[i].cells[0];
        if (qdxIsFolderRow(rows[i]) && cell) {
            cell.setAttribute("expanded", rowLevel <= level ? "true" : "false");
            qdxSetImages(cell, rowLevel <= level);
        }
    }
}

// Rows hide their extra cells by class; older pages by an inline style.
function qdxIsHiddenCell(cell) {
    return cell.classList.contains("qdxHidden") || cell.style.display === "none";
}

// The hidden cell of a row that holds its element's link address (F_L_ORG).
function qdxLocationCell(row) {
    var cells = row.querySelectorAll("td[id='fld1']");
    for (var i = 0; i < cells.length; ++i)
        if (qdxIsHiddenCell(cells[i]) && cells[i].children.length === 0)
            return cells[i];
    return null;
}

// Only a file: address or a path relative to the page is opened; anything else (javascript:,
// data:, another host) is left alone.
function qdxIsOpenableAddress(address) {
    if (/^file:/i.test(address))
        return true;
    if (address === "" || address.indexOf("//") === 0)
        return false;
    var colon = address.indexOf(":");
    var slash = address.indexOf("/");
    return colon < 0 || (slash >= 0 && slash < colon);
}

function qdxOpenLinkOf(link) {
    var row = link.closest("tr");
    var cell = row ? qdxLocationCell(row) : null;
    var address = cell ? cell.textContent.trim() : "";
    if (qdxIsOpenableAddress(address))
        window.open(address);
    return false;
}

function fnOpenWindow(link) {
    return qdxOpenLinkOf(link);
}

function fnOpenWindowFlatView(link) {
    return qdxOpenLinkOf(link);
}

// The text nodes of a cell that hold its value: all of them, or in the record layout those after
// the field's bold name.
function qdxValueNodes(cell, flat) {
    var nodes = [];
    var afterName = !flat;
    for (var node = cell.firstChild; node; node = node.nextSibling) {
        if (afterName)
            nodes.push(node);
        else if (node.nodeName === "B")
            afterName = true;
    }
    return nodes;
}

// A cell's value without the line ends and the blank the view writes around it.
function qdxCellValue(cell, flat) {
    var text = "";
    var nodes = qdxValueNodes(cell, flat);
    for (var i = 0; i < nodes.length; ++i)
        text += nodes[i].textContent;
    return text.replace(/^\s+|\s+$/g, "");
}

function qdxShowCellValue(cell, flat, value) {
    var nodes = qdxValueNodes(cell, flat);
    for (var i = 0; i < nodes.length; ++i)
        cell.removeChild(nodes[i]);
    cell.appendChild(document.createTextNode(value + "\u00a0"));
}

function qdxShowEditOf(cell, flat) {
    if (qdxEditWindow && !qdxEditWindow.closed)
        qdxEditWindow.close();
    qdxEditCell = {cell: cell, flat: flat};
    var value = cell.qdxValue !== undefined ? cell.qdxValue : qdxCellValue(cell, flat);
    qdxEditWindow = window.open(qdxPageFolder + "/editProperty.html#" + encodeURIComponent(value), "qdxImpose",
        "width=460,height=280");
}

// A double click on an editable cell opens the impose edit page with the cell's value.
function fnShowEdit(cell, mode) {
    qdxShowEditOf(cell, false);
}

function fnShowEditFlat(cell, mode) {
    qdxShowEditOf(cell, true);
}

// The edit page posts the typed text only; the view keeps the cell, and takes text only from the
// window it opened. Import.txt holds one value per TAB-separated, quoted field, so a value with a
// TAB, a line break or a double quote is refused.
function qdxOnEditMessage(event) {
    if (!qdxEditWindow || event.source !== qdxEditWindow || typeof event.data !== "string" || !qdxEditCell)
        return;
    var edit = qdxEditCell;
    qdxEditWindow = null;
    qdxEditCell = null;
    var value = event.data.replace(/(\r\n|\n|\r)$/, "");
    if (/[\t\r\n"]/.test(value)) {
        // Shown once the edit window has gone, so it cannot hold that window's close.
        window.setTimeout(function () {
            window.alert("This value cannot be imposed: it holds a TAB, a line break or a double quote.");
        }, 0);
        return;
    }
    edit.cell.qdxValue = value;
    edit.cell.setAttribute("ed", "1");
    qdxShowCellValue(edit.cell, edit.flat, value);
}

// The document copy the page carries, as text (its first part and the parts that follow it);
// null when there is none.
function qdxDocumentText() {
    var holder = document.getElementById("qdxDocument");
    if (!holder)
        return null;
    var encoded = holder.textContent;
    for (var part = holder.nextElementSibling; part && part.classList.contains("qdxDocumentPart");
         part = part.nextElementSibling)
        encoded += part.textContent;
    var binary = window.atob(encoded.replace(/\s+/g, ""));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i)
        bytes[i] = binary.charCodeAt(i);
    return new TextDecoder("utf-8").decode(bytes);
}

// XPath's number(): a decimal number with blanks around it, else NaN.
function qdxNumber(text) {
    var trimmed = text === null ? "" : text.trim();
    return /^-?(\d+(\.\d*)?|\.\d+)$/.test(trimmed) ? parseFloat(trimmed) : NaN;
}

// The elements of an inspection that the stylesheet's row template makes rows of, in order:
// folders of level 0 or more, and files when the section has file rows.
function qdxRowElements(inspection, withFiles) {
    var out = [];
    var all = inspection.getElementsByTagName("*");
    for (var i = 0; i < all.length; ++i) {
        var type = qdxNumber(all[i].getAttribute("FT"));
        var level = qdxNumber(all[i].getAttribute("level"));
        if ((type === 0 && level >= 0) || (type === 1 && withFiles))
            out.push(all[i]);
    }
    return out;
}

// The element of the document that a data row shows, or the reason it cannot be told.
function qdxElementOfRow(doc, row) {
    var section = row.closest("table[ins]");
    var n = qdxSections().indexOf(section);
    var inspections = [];
    for (var child = doc.documentElement.firstElementChild; child; child = child.nextElementSibling)
        if (child.nodeName === "Inspection")
            inspections.push(child);
    if (n < 0 || n >= inspections.length)
        return "The edited row belongs to no inspection of the document.";
    var rows = Array.prototype.slice.call(section.querySelectorAll("tr[ft]"));
    var withFiles = rows.some(function (r) { return qdxNumber(r.getAttribute("ft")) === 1; });
    var element = qdxRowElements(inspections[n], withFiles)[rows.indexOf(row)];
    if (!element || element.getAttribute("level") !== row.getAttribute("level")
        || element.getAttribute("FT") !== row.getAttribute("ft"))
        return "The edited row does not match its element of the document; the edit is not saved.";
    var cell = qdxLocationCell(row);
    var link = element.getAttribute("F_L_ORG");
    if (cell && link !== null && cell.textContent.trim() !== link.trim())
        return "The edited row does not match its element of the document; the edit is not saved.";
    return element;
}

function qdxEscapeXml(text, inAttribute) {
    text = text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\r/g, "&#13;");
    if (inAttribute)
        text = text.replace(/"/g, "&quot;").replace(/\t/g, "&#9;").replace(/\n/g, "&#10;");
    return text;
}

// The document written out with every character an attribute or a text can hold kept as it was.
function qdxSerialise(node) {
    switch (node.nodeType) {
    case Node.ELEMENT_NODE: {
        var text = "<" + node.nodeName;
        for (var i = 0; i < node.attributes.length; ++i)
            text += " " + node.attributes[i].name + "=\"" + qdxEscapeXml(node.attributes[i].value, true) + "\"";
        if (!node.firstChild)
            return text + "/>";
        text += ">";
        for (var child = node.firstChild; child; child = child.nextSibling)
            text += qdxSerialise(child);
        return text + "</" + node.nodeName + ">";
    }
    case Node.TEXT_NODE:
        return qdxEscapeXml(node.data, false);
    case Node.CDATA_SECTION_NODE:
        return "<![CDATA[" + node.data + "]]>";
    case Node.COMMENT_NODE:
        return "<!--" + node.data + "-->";
    case Node.PROCESSING_INSTRUCTION_NODE:
        return "<?" + node.target + " " + node.data + "?>";
    case Node.DOCUMENT_NODE: {
        var parts = [];
        for (var top = node.firstChild; top; top = top.nextSibling)
            if (top.nodeType !== Node.DOCUMENT_TYPE_NODE)
                parts.push(qdxSerialise(top));
        return parts.join("\n") + "\n";
    }
    }
    return "";
}

function qdxOfferDownload(text, name) {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], {type: "application/xml;charset=utf-8"}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
}

// Save Data: the edited values go into the document's copy (the field's attribute of the row's
// element, and ED "1" so that an import imposes them), offered as a download under the XML
// file's name. A row that does not match its element is refused, never another element written.
function fnSaveFile(mode) {
    var text = qdxDocumentText();
    if (text === null) {
        window.alert("This page holds no copy of its XML document.");
        return;
    }
    var doc = new DOMParser().parseFromString(text, "application/xml");
    if (doc.getElementsByTagName("parsererror").length || !doc.documentElement) {
        window.alert("The XML document of this page cannot be read.");
        return;
    }
    var cells = document.querySelectorAll("td[ed='1']");
    for (var i = 0; i < cells.length; ++i) {
        var row = cells[i].closest("tr[ft]");
        var element = row ? qdxElementOfRow(doc, row) : "The edited cell belongs to no row of the view.";
        if (typeof element === "string") {
            window.alert(element);
            continue;
        }
        element.setAttribute(cells[i].getAttribute("in"), cells[i].qdxValue);
        element.setAttribute("ED", "1");
    }
    qdxOfferDownload(qdxSerialise(doc), qdxXmlFileName);
}
